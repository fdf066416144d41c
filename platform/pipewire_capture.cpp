// PipeWire side of the portal screen source: one pw_stream per monitor on a pw_thread_loop,
// shared-memory buffers mapped by PipeWire, cursor positions from the streams' metadata.
#include "platform/pipewire_capture.h"

#include <fcntl.h>
#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace hueloupe {
namespace {

// Room for the cursor bitmap the compositor attaches to the position; without room some
// compositors leave the metadata out.
constexpr std::uint32_t cursorMetaSize(std::uint32_t side) {
    // Both headers plus four bytes a pixel: a side of 256 needs 262144 bytes for the bitmap alone.
    return static_cast<std::uint32_t>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) +
           side * side * 4;
}

// Translates PipeWire's pixel format into the converter's own. For a format outside the list it
// returns false and leaves the output untouched. The cases must cover what formatParam() offers,
// or a stream could settle on a format whose frames are then refused.
bool streamFormatOf(std::uint32_t videoFormat, StreamPixelFormat& format) {
    switch (videoFormat) {
        case SPA_VIDEO_FORMAT_BGRx:
            format = StreamPixelFormat::BGRx;
            return true;
        case SPA_VIDEO_FORMAT_BGRA:
            format = StreamPixelFormat::BGRA;
            return true;
        case SPA_VIDEO_FORMAT_RGBx:
            format = StreamPixelFormat::RGBx;
            return true;
        case SPA_VIDEO_FORMAT_RGBA:
            format = StreamPixelFormat::RGBA;
            return true;
        case SPA_VIDEO_FORMAT_xRGB:
            format = StreamPixelFormat::xRGB;
            return true;
        case SPA_VIDEO_FORMAT_xBGR:
            format = StreamPixelFormat::xBGR;
            return true;
        case SPA_VIDEO_FORMAT_ARGB:
            format = StreamPixelFormat::ARGB;
            return true;
        case SPA_VIDEO_FORMAT_ABGR:
            format = StreamPixelFormat::ABGR;
            return true;
        default:
            return false;
    }
}

// A converted picture, its rows packed without padding. A width of 0 means that no frame has
// arrived yet.
struct Frame {
    std::vector<std::uint32_t> words;
    int width = 0;
    int height = 0;
};

}  // namespace

// One monitor's stream and its three frames. The PipeWire thread fills back and swaps it with
// ready; the UI thread swaps ready with front. Swapping exchanges the vectors' storage instead of
// copying pixels, so the mutex is held only briefly. PipeWire keeps the slot's address as callback
// data, so a slot must not move while its listener is attached.
struct StreamSlot {
    PipeWireCapture::State* owner = nullptr;
    CastStream announced;
    pw_stream* stream = nullptr;
    spa_hook listener{};
    // PipeWire thread only.
    StreamPixelFormat format = StreamPixelFormat::BGRx;
    // The negotiated size, which describes incoming buffers only while formatKnown is set.
    int width = 0;
    int height = 0;
    bool formatKnown = false;
    bool streaming = false;
    Frame back;
    // Under State::mutex.
    Frame ready;
    // Set when ready holds a frame that collect() has not taken. A newer frame simply replaces an
    // untaken one, so a slow reader gets the latest picture and no backlog.
    bool fresh = false;
    CursorTrack cursor;
    // UI thread only: the frame the composed picture shows.
    Frame front;
};

// Owns the PipeWire objects and what both threads share. The list of slots is filled in start()
// under the loop lock and keeps its length afterwards, so it can be walked without the mutex; the
// mutex covers the fields that change later.
struct PipeWireCapture::State {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook coreListener{};
    pw_registry* registry = nullptr;
    spa_hook registryListener{};
    std::vector<std::unique_ptr<StreamSlot>> slots;

    mutable std::mutex mutex;
    bool ended = false;
    std::string endReason;
    // One counter for all streams, so cursor updates from different monitors can be put in order.
    std::uint64_t cursorSequence = 0;

    // The first reason wins: one stop often sets off several callbacks, and the later ones must
    // not replace the original message.
    void end(std::string reason) {
        const std::lock_guard lock(mutex);
        if (!ended) {
            ended = true;
            endReason = std::move(reason);
        }
    }

    // Also cleans up after a start() that failed halfway, hence the null checks. Streams, registry
    // and core go while the loop is locked, so no callback runs meanwhile. The lock is released
    // before the stop, which waits for the thread to finish. The context uses the loop and must go
    // before it.
    ~State() {
        if (loop != nullptr) {
            pw_thread_loop_lock(loop);
            for (auto& slot : slots) {
                if (slot->stream != nullptr) {
                    // The listener goes first, so that destroying the stream cannot call back into
                    // onStateChanged() and report an ended share.
                    spa_hook_remove(&slot->listener);
                    pw_stream_destroy(slot->stream);
                }
            }
            if (registry != nullptr) {
                spa_hook_remove(&registryListener);
                pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
            }
            if (core != nullptr) {
                spa_hook_remove(&coreListener);
                pw_core_disconnect(core);
            }
            pw_thread_loop_unlock(loop);
            pw_thread_loop_stop(loop);
        }
        if (context != nullptr) {
            pw_context_destroy(context);
        }
        if (loop != nullptr) {
            pw_thread_loop_destroy(loop);
        }
    }
};

namespace {

// Only an error on the core itself ends the capture. Errors of other objects are left to their own
// callbacks.
void onCoreError(void* data, std::uint32_t id, int /*seq*/, int /*res*/, const char* message) {
    auto* state = static_cast<PipeWireCapture::State*>(data);
    if (id == PW_ID_CORE) {
        state->end(std::string("the screen share stopped (PipeWire: ") +
                   (message != nullptr ? message : "error") + ")");
    }
}

// The monitor's node going away is how a share stopped from the desktop shows on PipeWire's
// side (the stream itself may just stay idle).
void onGlobalRemoved(void* data, std::uint32_t id) {
    auto* state = static_cast<PipeWireCapture::State*>(data);
    for (const auto& slot : state->slots) {
        if (slot->announced.node == id) {
            state->end("the screen share stopped");
        }
    }
}

// A stream begins unconnected, so that state counts as an end only once the stream has been
// streaming. A pause is not an end: a still screen may send nothing for a long time.
void onStateChanged(void* data, pw_stream_state /*old*/, pw_stream_state now, const char* error) {
    auto* slot = static_cast<StreamSlot*>(data);
    if (now == PW_STREAM_STATE_STREAMING) {
        slot->streaming = true;
    } else if (now == PW_STREAM_STATE_ERROR) {
        slot->owner->end(std::string("the screen share stopped (") +
                         (error != nullptr ? error : "stream error") + ")");
    } else if (now == PW_STREAM_STATE_UNCONNECTED && slot->streaming) {
        slot->owner->end("the screen share stopped");
    }
}

// Runs when the format has been negotiated: it notes the pixel format and size for framePixels(),
// then answers with the metadata and buffer types wanted. Other parameters and a cleared format
// return early.
void onParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
    auto* slot = static_cast<StreamSlot*>(data);
    if (param == nullptr || id != SPA_PARAM_Format) {
        return;
    }
    std::uint32_t mediaType = 0;
    std::uint32_t mediaSubtype = 0;
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw) {
        return;
    }
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0 ||
        !streamFormatOf(info.format, slot->format)) {
        slot->formatKnown = false;
        return;
    }
    slot->width = static_cast<int>(info.size.width);
    slot->height = static_cast<int>(info.size.height);
    // With a zero width or height the format stays unknown, and framePixels() refuses the buffers.
    slot->formatKnown = slot->width > 0 && slot->height > 0;

    // The built parameters are pointers into this array, so it must live until
    // pw_stream_update_params() has returned.
    std::uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[3];
    // The header carries the flag by which framePixels() recognises a corrupted buffer.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
        SPA_POD_Id(SPA_META_Header), SPA_PARAM_META_size,
        SPA_POD_Int(static_cast<int>(sizeof(spa_meta_header)))));
    // A range lets the compositor choose: room for a 256-pixel square is preferred, anything from
    // 1 to 1024 pixels a side is accepted.
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
        SPA_POD_Id(SPA_META_Cursor), SPA_PARAM_META_size,
        SPA_POD_CHOICE_RANGE_Int(static_cast<int>(cursorMetaSize(256)),
                                 static_cast<int>(cursorMetaSize(1)),
                                 static_cast<int>(cursorMetaSize(1024)))));
    // Only memory that the processor can read through a pointer is asked for, since the frames are
    // converted in software.
    params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
        SPA_POD_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    pw_stream_update_params(slot->stream, params, 3);
}

// The pixels of a buffer, when it carries a whole frame (buffers that only move the cursor
// carry none).
const std::uint8_t* framePixels(const StreamSlot& slot, const spa_buffer* buffer, int& stride) {
    const spa_meta_header* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
    if ((header != nullptr && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED) != 0) ||
        buffer->n_datas < 1 || !slot.formatKnown) {
        return nullptr;
    }
    const spa_data& d = buffer->datas[0];
    if (d.data == nullptr || d.chunk == nullptr || d.chunk->size == 0 ||
        (d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0) {
        return nullptr;
    }
    // A stride that is not positive is taken as tightly packed rows of four-byte pixels.
    stride = d.chunk->stride > 0 ? d.chunk->stride : slot.width * 4;
    // The last row needs only its pixels, not its padding. At 1920 by 1080 with a stride of 7936
    // and no offset this is 7936 * 1079 + 7680 = 8570624 bytes, less than 1080 full strides. The
    // sum is made in 64 bits so that large sizes do not overflow an int.
    const std::uint64_t needed = static_cast<std::uint64_t>(d.chunk->offset % d.maxsize) +
                                 static_cast<std::uint64_t>(stride) * (slot.height - 1) +
                                 static_cast<std::uint64_t>(slot.width) * 4;
    // A buffer too small for the announced picture is skipped whole, so the converter does not
    // read past the mapping.
    if (stride < slot.width * 4 || needed > d.maxsize) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(d.data) + d.chunk->offset % d.maxsize;
}

// Takes over what one buffer brings: a frame, a cursor position, both or neither. The slow
// conversion writes to back, which belongs to this thread, before the mutex is taken; the UI
// thread then waits only for the swap.
void takeBuffer(StreamSlot& slot, const spa_buffer* buffer) {
    PipeWireCapture::State& state = *slot.owner;
    const auto* cursor = static_cast<const spa_meta_cursor*>(
        spa_buffer_find_meta_data(buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
    int stride = 0;
    const std::uint8_t* pixels = framePixels(slot, buffer, stride);
    if (pixels != nullptr) {
        Frame& back = slot.back;
        back.width = slot.width;
        back.height = slot.height;
        // After a swap, back holds an older frame that may have had another size. At an unchanged
        // size this allocates nothing.
        back.words.resize(static_cast<std::size_t>(slot.width) * slot.height);
        convertStreamPixels(slot.format, pixels, stride, slot.width, slot.height, back.words.data(),
                            slot.width);
    }
    const std::lock_guard lock(state.mutex);
    if (pixels != nullptr) {
        std::swap(slot.back, slot.ready);
        slot.fresh = true;
    }
    // Without valid cursor metadata the last known position stands.
    if (cursor != nullptr && spa_meta_cursor_is_valid(cursor)) {
        slot.cursor.update(true, cursor->id, cursor->position.x, cursor->position.y,
                           ++state.cursorSequence);
    }
}

void onProcess(void* data) {
    auto* slot = static_cast<StreamSlot*>(data);
    // Every queued buffer in order: one that only moves the cursor may follow a frame.
    while (pw_buffer* b = pw_stream_dequeue_buffer(slot->stream)) {
        takeBuffer(*slot, b->buffer);
        // Returns the buffer for reuse. Its memory may be overwritten from here on, so
        // takeBuffer() must have copied what it needs.
        pw_stream_queue_buffer(slot->stream, b);
    }
}

// PipeWire keeps a pointer to this table, so it must outlive the listeners. Callbacks left null
// are not called.
const pw_core_events kCoreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.error = onCoreError;
    return e;
}();

const pw_registry_events kRegistryEvents = [] {
    pw_registry_events e{};
    e.version = PW_VERSION_REGISTRY_EVENTS;
    e.global_remove = onGlobalRemoved;
    return e;
}();

const pw_stream_events kStreamEvents = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = onStateChanged;
    e.param_changed = onParamChanged;
    e.process = onProcess;
    return e;
}();

// Describes the formats the stream accepts. The result points into the builder's buffer, which the
// caller must keep alive until the stream is connected.
const spa_pod* formatParam(spa_pod_builder& builder) {
    spa_rectangle defaultSize{1920, 1080};
    spa_rectangle minSize{1, 1};
    spa_rectangle maxSize{16384, 16384};
    spa_fraction defaultRate{30, 1};
    spa_fraction minRate{0, 1};
    spa_fraction maxRate{360, 1};
    // The enumeration counts nine values for eight formats because the first is the default and is
    // repeated among the choices. The minimum rate of 0/1 admits streams that send frames only
    // when something changes.
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA,
                               SPA_VIDEO_FORMAT_xRGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ARGB,
                               SPA_VIDEO_FORMAT_ABGR),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
        SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minRate, &maxRate)));
}

}  // namespace

PipeWireCapture::PipeWireCapture(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete, as the deletion through the unique_ptr requires.
PipeWireCapture::~PipeWireCapture() = default;

// Takes over fd, also on failure: it is closed here until the connection attempt, which then owns
// it. On any failure error is filled, null is returned and the destructor of State undoes the
// steps already made.
std::unique_ptr<PipeWireCapture> PipeWireCapture::start(int fd,
                                                        const std::vector<CastStream>& streams,
                                                        std::string& error) {
    // PipeWire's global setup runs once, however many captures are started.
    static std::once_flag initialised;
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });

    auto state = std::make_unique<State>();
    state->loop = pw_thread_loop_new("hueloupe-cast", nullptr);
    if (state->loop == nullptr) {
        ::close(fd);
        error = "cannot start the PipeWire thread";
        return nullptr;
    }
    state->context = pw_context_new(pw_thread_loop_get_loop(state->loop), nullptr, 0);
    if (state->context == nullptr || pw_thread_loop_start(state->loop) < 0) {
        ::close(fd);
        error = "cannot start the PipeWire thread";
        return nullptr;
    }
    // The loop's thread is running from here on, so the objects may only be touched under its
    // lock. Holding it through the whole setup also keeps callbacks from seeing a half-filled list
    // of slots.
    pw_thread_loop_lock(state->loop);
    state->core = pw_context_connect_fd(state->context, fd, nullptr, 0);
    if (state->core == nullptr) {
        pw_thread_loop_unlock(state->loop);
        error = "cannot connect to PipeWire";
        return nullptr;
    }
    pw_core_add_listener(state->core, &state->coreListener, &kCoreEvents, state.get());
    // The registry is optional: without it, the end of a share still shows through the stream and
    // core callbacks.
    state->registry = pw_core_get_registry(state->core, PW_VERSION_REGISTRY, 0);
    if (state->registry != nullptr) {
        pw_registry_add_listener(state->registry, &state->registryListener, &kRegistryEvents,
                                 state.get());
    }
    for (const CastStream& announced : streams) {
        auto slot = std::make_unique<StreamSlot>();
        slot->owner = state.get();
        slot->announced = announced;
        slot->stream =
            pw_stream_new(state->core, "hueloupe-monitor",
                          pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                            "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (slot->stream == nullptr) {
            // The failure paths unlock before returning, because the destructor of State stops the
            // loop, and stopping it with the lock still held would wait forever.
            pw_thread_loop_unlock(state->loop);
            error = "cannot create a PipeWire stream";
            return nullptr;
        }
        pw_stream_add_listener(slot->stream, &slot->listener, &kStreamEvents, slot.get());
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        const spa_pod* params[1] = {formatParam(builder)};
        // Mapping the buffers is what gives framePixels() a data pointer to read. The node id
        // picks the monitor.
        const int result = pw_stream_connect(
            slot->stream, PW_DIRECTION_INPUT, announced.node,
            static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
            params, 1);
        // Stored before the result is checked, so that after a failed connect the destructor of
        // State still finds the stream and removes its listener. Moving the pointer leaves the
        // slot's address as it was.
        state->slots.push_back(std::move(slot));
        if (result < 0) {
            pw_thread_loop_unlock(state->loop);
            error = "cannot connect to the monitor's PipeWire stream";
            return nullptr;
        }
    }
    pw_thread_loop_unlock(state->loop);
    return std::unique_ptr<PipeWireCapture>(new PipeWireCapture(std::move(state)));
}

// Looks without taking: the flags stay set until collect().
bool PipeWireCapture::frameWaiting() const {
    const std::lock_guard lock(state_->mutex);
    for (const auto& slot : state_->slots) {
        if (slot->fresh) {
            return true;
        }
    }
    return false;
}

// Takes the newest frame of each stream that has one and draws it into the picture. Returns false,
// with the picture untouched, when nothing new came. It belongs to the UI thread, since it uses
// the front frames outside the mutex.
bool PipeWireCapture::collect(ComposedPicture& picture) {
    std::vector<bool> arrived(state_->slots.size(), false);
    bool any = false;
    {
        const std::lock_guard lock(state_->mutex);
        for (std::size_t i = 0; i < state_->slots.size(); ++i) {
            StreamSlot& slot = *state_->slots[i];
            if (slot.fresh) {
                // Only the swap needs the mutex. The composing below reads front, so the PipeWire
                // thread can deliver further frames meanwhile.
                std::swap(slot.ready, slot.front);
                slot.fresh = false;
                arrived[i] = true;
                any = true;
            }
        }
    }
    if (!any) {
        return false;
    }
    std::vector<StreamPlacement> placements;
    placements.reserve(state_->slots.size());
    for (const auto& slot : state_->slots) {
        StreamPlacement p = slot->announced.placement;
        // The size of the real frame replaces the announced one, which may differ, for example on
        // a scaled desktop. Until a first frame arrives the announced size holds the monitor's
        // place.
        if (slot->front.width > 0) {
            p.width = slot->front.width;
            p.height = slot->front.height;
        }
        placements.push_back(p);
    }
    // A new layout starts black, so then every stream's last frame goes in again.
    const bool cleared = picture.setLayout(placements);
    for (std::size_t i = 0; i < state_->slots.size(); ++i) {
        const Frame& f = state_->slots[i]->front;
        // A stream without a frame is left out. In an unchanged layout only the newly arrived
        // frames are copied.
        if (f.width > 0 && (cleared || arrived[i])) {
            picture.place(i, f.words.data(), f.width, f.width, f.height);
        }
    }
    return true;
}

// Copies the tracks under the mutex, in the order of the streams given to start(), so the caller
// can compare them without holding a lock.
std::vector<CursorTrack> PipeWireCapture::cursors() const {
    const std::lock_guard lock(state_->mutex);
    std::vector<CursorTrack> result;
    result.reserve(state_->slots.size());
    for (const auto& slot : state_->slots) {
        result.push_back(slot->cursor);
    }
    return result;
}

bool PipeWireCapture::ended() const {
    const std::lock_guard lock(state_->mutex);
    return state_->ended;
}

// Returned by value, because the PipeWire thread may set the text at any moment. It is empty while
// the capture runs.
std::string PipeWireCapture::endReason() const {
    const std::lock_guard lock(state_->mutex);
    return state_->endReason;
}

}  // namespace hueloupe
