// The PipeWire capture's two threads with real streams: a private PipeWire daemon, a test
// monitor that sends numbered frames with cursor positions, and the capture taking them on its
// PipeWire thread while this thread collects them, asks for the cursors and whether the share
// ended, and finally destroys the capture with its thread running. The tsan preset runs it under
// ThreadSanitizer; every other build runs it as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pipewire/pipewire.h>
#include <signal.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pipewire_capture.h"

extern char** environ;

namespace hueloupe {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::chrono::milliseconds kWait{20000};

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = kWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return condition();
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The colour of frame n, the same over the whole frame so that a frame put together from two
// shows: red and blue hold the low byte of n, green the high byte (the same word whichever of
// red and blue comes first in the capture's layout).
void writeFrame(std::uint8_t* bytes, std::uint32_t n) {
    for (int i = 0; i < kWidth * kHeight; ++i) {
        bytes[4 * i + 0] = static_cast<std::uint8_t>(n & 0xFFu);         // B
        bytes[4 * i + 1] = static_cast<std::uint8_t>((n >> 8) & 0xFFu);  // G
        bytes[4 * i + 2] = static_cast<std::uint8_t>(n & 0xFFu);         // R
        bytes[4 * i + 3] = 0;
    }
}
// The frame number of a collected pixel, 0 when it is not one of ours.
std::uint32_t frameNumber(std::uint32_t word) {
    const std::uint32_t low = word & 0xFFu;
    if (((word >> 16) & 0xFFu) != low) {
        return 0;
    }
    return low | (((word >> 8) & 0xFFu) << 8);
}

// A PipeWire daemon of the test's own, on a socket in a private runtime folder.
class PrivatePipeWire {
public:
    PrivatePipeWire() = default;
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;
    ~PrivatePipeWire() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    std::string start() {
        char dir[] = "/tmp/hueloupe-pipewire-XXXXXX";
        if (mkdtemp(dir) == nullptr) {
            return std::string("mkdtemp: ") + std::strerror(errno);
        }
        dir_ = dir;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            // No session bus: the daemon's portal module then stays out of the way.
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
                entry.rfind("PIPEWIRE_RUNTIME_DIR=", 0) != 0 &&
                entry.rfind("PIPEWIRE_REMOTE=", 0) != 0 &&
                entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0) {
                env.push_back(entry);
            }
        }
        env.push_back("XDG_RUNTIME_DIR=" + dir_);
        env.push_back("PIPEWIRE_RUNTIME_DIR=" + dir_);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        const std::string log = dir_ + "/pipewire.log";
        char program[] = "pipewire";
        char* argv[] = {program, nullptr};
        // The daemon ends with this process, even when a sanitizer's report ends it at once.
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) {
            pid_ = 0;
            return std::string("fork: ") + std::strerror(errno);
        }
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) {
                _exit(127);
            }
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            execvpe(program, argv, envp.data());
            _exit(127);
        }
        if (!waitUntil([&] { return std::filesystem::exists(socketPath()); })) {
            return "pipewire did not open its socket";
        }
        return {};
    }

    // A new connection to the daemon, as the portal hands one over.
    int connect() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketPath();
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd < 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (fd >= 0) {
                close(fd);
            }
            return -1;
        }
        return fd;
    }

private:
    std::string socketPath() const { return dir_ + "/pipewire-0"; }

    pid_t pid_ = 0;
    std::string dir_;
};

// A monitor as a compositor shows it to PipeWire: a video source that drives its own graph and
// sends BGRx frames (each a new number) with the cursor's position, on a thread loop of its own.
// It also links itself to the capture's stream, as a session manager would.
class TestMonitor {
public:
    TestMonitor() = default;
    TestMonitor(const TestMonitor&) = delete;
    TestMonitor& operator=(const TestMonitor&) = delete;
    ~TestMonitor() {
        if (loop_ != nullptr) {
            stop();
            pw_thread_loop_stop(loop_);
        }
        if (context_ != nullptr) {
            pw_context_destroy(context_);
        }
        if (loop_ != nullptr) {
            pw_thread_loop_destroy(loop_);
        }
    }

    std::string start(int fd) {
        pw_init(nullptr, nullptr);
        loop_ = pw_thread_loop_new("test-monitor", nullptr);
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        if (loop_ == nullptr || context_ == nullptr || pw_thread_loop_start(loop_) < 0) {
            return "cannot start the test monitor's loop";
        }
        const Lock lock(loop_);
        core_ = pw_context_connect_fd(context_, fd, nullptr, 0);
        if (core_ == nullptr) {
            return "the test monitor cannot connect";
        }
        registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
        static const pw_registry_events registryEvents = [] {
            pw_registry_events e{};
            e.version = PW_VERSION_REGISTRY_EVENTS;
            e.global = onGlobal;
            return e;
        }();
        pw_registry_add_listener(registry_, &registryListener_, &registryEvents, this);

        stream_ = pw_stream_new(core_, "test-monitor",
                                pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", nullptr));
        static const pw_stream_events streamEvents = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.param_changed = onParamChanged;
            e.process = onProcess;
            return e;
        }();
        pw_stream_add_listener(stream_, &streamListener_, &streamEvents, this);
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        spa_rectangle size{kWidth, kHeight};
        spa_fraction rate{0, 1};
        const spa_pod* params[1] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
            SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)))};
        if (pw_stream_connect(
                stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                params, 1) < 0) {
            return "the test monitor's stream does not connect";
        }
        // Frames are sent every 5 ms: as fast as a busy desktop, so the threads meet often.
        timer_ = pw_loop_add_timer(pw_thread_loop_get_loop(loop_), onTimer, this);
        timespec first{0, 5'000'000};
        timespec interval{0, 5'000'000};
        pw_loop_update_timer(pw_thread_loop_get_loop(loop_), timer_, &first, &interval, false);
        return {};
    }

    // The monitor's node once PipeWire has it (SPA_ID_INVALID before).
    std::uint32_t node() {
        const Lock lock(loop_);
        return stream_ != nullptr ? pw_stream_get_node_id(stream_) : SPA_ID_INVALID;
    }

    // Links the monitor to the capture's stream once both have their ports, as a session
    // manager would.
    bool linkWhenReady() {
        const Lock lock(loop_);
        if (link_ != nullptr) {
            return true;
        }
        // The capture's stream is the one node that takes video in.
        const std::uint32_t own = pw_stream_get_node_id(stream_);
        std::uint32_t captureNode = SPA_ID_INVALID;
        for (const Port& p : ports_) {
            if (p.direction == "in" && p.node != own) {
                captureNode = p.node;
            }
        }
        if (own == SPA_ID_INVALID || captureNode == SPA_ID_INVALID || !hasPort(own, "out")) {
            return false;
        }
        const std::string output = std::to_string(own);
        const std::string input = std::to_string(captureNode);
        pw_properties* props = pw_properties_new(PW_KEY_LINK_OUTPUT_NODE, output.c_str(),
                                                 PW_KEY_LINK_INPUT_NODE, input.c_str(), nullptr);
        link_ = static_cast<pw_proxy*>(pw_core_create_object(
            core_, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props->dict, 0));
        pw_properties_free(props);
        return link_ != nullptr;
    }

    std::uint32_t framesSent() const { return framesSent_.load(); }

    // The monitor goes away, as when the desktop stops the share.
    void stop() {
        const Lock lock(loop_);
        if (timer_ != nullptr) {
            pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), timer_);
            timer_ = nullptr;
        }
        if (link_ != nullptr) {
            pw_proxy_destroy(link_);
            link_ = nullptr;
        }
        if (stream_ != nullptr) {
            spa_hook_remove(&streamListener_);
            pw_stream_destroy(stream_);
            stream_ = nullptr;
        }
        if (registry_ != nullptr) {
            spa_hook_remove(&registryListener_);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
            registry_ = nullptr;
        }
        if (core_ != nullptr) {
            pw_core_disconnect(core_);
            core_ = nullptr;
        }
    }

private:
    struct Lock {
        explicit Lock(pw_thread_loop* loop) : loop_(loop) { pw_thread_loop_lock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock() { pw_thread_loop_unlock(loop_); }
        pw_thread_loop* loop_;
    };
    struct Port {
        std::uint32_t node;
        std::string direction;
    };

    bool hasPort(std::uint32_t node, const char* direction) const {
        for (const Port& p : ports_) {
            if (p.node == node && p.direction == direction) {
                return true;
            }
        }
        return false;
    }

    // Every port, as the registry announces them.
    static void onGlobal(void* data, std::uint32_t /*id*/, std::uint32_t /*permissions*/,
                         const char* type, std::uint32_t /*version*/, const spa_dict* props) {
        auto* self = static_cast<TestMonitor*>(data);
        if (props == nullptr || std::strcmp(type, PW_TYPE_INTERFACE_Port) != 0) {
            return;
        }
        const char* node = spa_dict_lookup(props, PW_KEY_NODE_ID);
        const char* direction = spa_dict_lookup(props, PW_KEY_PORT_DIRECTION);
        if (node != nullptr && direction != nullptr) {
            self->ports_.push_back(
                {static_cast<std::uint32_t>(std::strtoul(node, nullptr, 10)), direction});
        }
    }

    static void onParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
        auto* self = static_cast<TestMonitor*>(data);
        if (param == nullptr || id != SPA_PARAM_Format) {
            return;
        }
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        const int cursorSize =
            static_cast<int>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + 64 * 64 * 4);
        const spa_pod* params[3] = {
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers,
                SPA_PARAM_BUFFERS_buffers, SPA_POD_CHOICE_RANGE_Int(4, 2, 8),
                SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
                SPA_POD_Int(kWidth * kHeight * 4), SPA_PARAM_BUFFERS_stride,
                SPA_POD_Int(kWidth * 4), SPA_PARAM_BUFFERS_dataType,
                SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr)))),
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
                SPA_POD_Id(SPA_META_Header), SPA_PARAM_META_size,
                SPA_POD_Int(static_cast<int>(sizeof(spa_meta_header))))),
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
                SPA_POD_Id(SPA_META_Cursor), SPA_PARAM_META_size, SPA_POD_Int(cursorSize))),
        };
        pw_stream_update_params(self->stream_, params, 3);
    }

    static void onTimer(void* data, std::uint64_t /*expirations*/) {
        auto* self = static_cast<TestMonitor*>(data);
        if (self->stream_ != nullptr) {
            pw_stream_trigger_process(self->stream_);
        }
    }

    static void onProcess(void* data) {
        auto* self = static_cast<TestMonitor*>(data);
        pw_buffer* b = pw_stream_dequeue_buffer(self->stream_);
        if (b == nullptr) {
            return;
        }
        spa_buffer* buffer = b->buffer;
        spa_data& d = buffer->datas[0];
        const std::uint32_t n = self->framesSent_.load() + 1;
        if (d.data != nullptr && d.maxsize >= static_cast<std::uint32_t>(kWidth * kHeight * 4)) {
            writeFrame(static_cast<std::uint8_t*>(d.data), n);
            d.chunk->offset = 0;
            d.chunk->stride = kWidth * 4;
            d.chunk->size = kWidth * kHeight * 4;
            d.chunk->flags = 0;
        }
        if (auto* header = static_cast<spa_meta_header*>(
                spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)))) {
            *header = spa_meta_header{};
            header->seq = n;
        }
        if (auto* cursor = static_cast<spa_meta_cursor*>(
                spa_buffer_find_meta_data(buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)))) {
            // The cursor walks the frame's diagonal, one step per frame.
            cursor->id = 1;
            cursor->flags = 0;
            cursor->position = spa_point{static_cast<std::int32_t>(n % kHeight),
                                         static_cast<std::int32_t>(n % kHeight)};
            cursor->hotspot = spa_point{0, 0};
            cursor->bitmap_offset = 0;
        }
        pw_stream_queue_buffer(self->stream_, b);
        self->framesSent_.store(n);
    }

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    spa_hook registryListener_{};
    pw_stream* stream_ = nullptr;
    spa_hook streamListener_{};
    spa_source* timer_ = nullptr;
    pw_proxy* link_ = nullptr;
    // The loop's thread only, or under the loop's lock.
    std::vector<Port> ports_;
    std::atomic<std::uint32_t> framesSent_{0};
};

// Every pixel of the collected picture holds the same frame's colour; its number, or 0 when
// the picture is torn or not ours.
std::uint32_t wholeFrame(const ComposedPicture& picture) {
    const ScreenImage image = picture.image();
    if (image.width != kWidth || image.height != kHeight) {
        return 0;
    }
    const std::uint32_t first = image.colorAt(0, 0) & 0xFFFFFFu;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.colorAt(x, y) & 0xFFFFFFu) != first) {
                return 0;
            }
        }
    }
    return frameNumber(first);
}

TEST(PipeWireCaptureThreads, FramesAndCursorsCrossWholeAndInOrderUntilTheMonitorGoes) {
    PrivatePipeWire daemon;
    ASSERT_EQ(daemon.start(), "");
    TestMonitor monitor;
    ASSERT_EQ(monitor.start(daemon.connect()), "");
    ASSERT_TRUE(waitUntil([&] { return monitor.node() != SPA_ID_INVALID; }))
        << "the test monitor got no node";

    std::string error;
    std::unique_ptr<PipeWireCapture> capture = PipeWireCapture::start(
        daemon.connect(), {CastStream{monitor.node(), StreamPlacement{0, 0, kWidth, kHeight}}},
        error);
    ASSERT_NE(capture, nullptr) << error;
    ASSERT_TRUE(waitUntil([&] { return monitor.linkWhenReady(); }))
        << "the capture's stream never showed its port";

    // This thread collects while the capture's thread takes frames: every collected picture is
    // one whole frame, never an older one than the last, and the cursor follows the frames.
    ComposedPicture picture;
    std::uint32_t last = 0;
    int collected = 0;
    int torn = 0;
    int backwards = 0;
    std::uint64_t lastCursorSequence = 0;
    const bool enough = waitUntil([&] {
        const bool waiting = capture->frameWaiting();
        if (capture->collect(picture)) {
            const std::uint32_t n = wholeFrame(picture);
            torn += n == 0 ? 1 : 0;
            backwards += n != 0 && n <= last ? 1 : 0;
            last = std::max(last, n);
            ++collected;
        } else {
            EXPECT_FALSE(waiting) << "a frame said to wait was not collected";
        }
        const std::vector<CursorTrack> cursors = capture->cursors();
        EXPECT_EQ(cursors.size(), 1u);
        if (!cursors.empty() && cursors[0].known()) {
            EXPECT_EQ(cursors[0].x(), cursors[0].y());
            EXPECT_GE(cursors[0].sequence(), lastCursorSequence);
            lastCursorSequence = cursors[0].sequence();
        }
        EXPECT_FALSE(capture->ended()) << capture->endReason();
        return collected >= 100;
    });
    EXPECT_TRUE(enough) << collected << " frames collected of " << monitor.framesSent() << " sent";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(lastCursorSequence, 0u) << "no cursor position arrived";

    // The monitor goes away while frames flow: the capture says the share stopped.
    monitor.stop();
    EXPECT_TRUE(waitUntil([&] {
        capture->collect(picture);
        return capture->ended();
    }));
    EXPECT_EQ(capture->endReason().rfind("the screen share stopped", 0), 0u)
        << capture->endReason();
    // Destroyed with its thread running.
    capture.reset();
}

}  // namespace
}  // namespace hueloupe
