#include "ui/snapshot_run.h"

#include <QDir>
#include <QImage>

#include "core/sampling/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/keyboard.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "platform/screen_source.h"
#include "ui/bitmap_image.h"
#include "ui/main_window.h"
#include "ui/state_dump.h"

namespace hueloupe {

namespace {

// A pick as the user makes it: the pointer rests on the point for one pass, then "q" is typed
// and released.
void pickAt(Loupe& L, ScreenSource& source, QPoint at) {
    if (source.capture()) {
        runSamplingPass(L, source.image(), at.x(), at.y());
    }
    Shell(L).onMainKeyPress("q");
    onMainKeyRelease(L.st.points);
}

bool savePicture(const QImage& image, const QString& path, QString* error) {
    if (image.isNull() || !image.save(path, "PNG")) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace

int runSnapshot(Loupe& L, ScreenSource& source, const SnapshotRequest& request, QString* error) {
    if (!QDir().mkpath(request.directory)) {
        *error = QStringLiteral("cannot create the folder %1").arg(request.directory);
        return 1;
    }
    MainWindow window(
        L, source,
        MainWindow::Options{.driveTimers = false,
                            .displayProfileOverride = request.displayProfile,
                            .displayProfileOverrideName = request.displayProfileName});
    Shell shell(L);
    shell.applyStartOptions(request.start);
    // The state three seconds after start: splash gone, multi-patch mode.
    window.onSplashTimer();
    if (!request.multiPatch) {
        shell.switchToLineMode();  // a double click on the sample view
        if (request.noisePanel) {
            shell.switchLowerPanel();  // a double click on a readout of the lower panel
        }
    }
    // The scope takes its window's geometry only once that window opens (a middle click on
    // the readouts); before that its picture is the start-up placeholder.
    MouseInput middle;
    middle.middle = true;
    shell.onReadoutPress(middle);
    window.sync();
    for (const QPoint& p : request.picks) {
        pickAt(L, source, p);
        window.sync();
    }
    for (int i = 0; i < request.passes; ++i) {
        window.onSamplingTimer();
    }

    const QDir dir(request.directory);
    if (!savePicture(window.grab().toImage(), dir.filePath(QStringLiteral("main.png")), error)) {
        return 1;
    }
    const BgraBitmap& scope =
        L.ui.scopeView.canvas.empty() ? L.scope.graticulePicture : L.ui.scopeView.canvas;
    if (!savePicture(toQImage(scope), dir.filePath(QStringLiteral("scope.png")), error)) {
        return 1;
    }
    if (!request.dumpStatePath.isEmpty() &&
        !writeStateFile(request.dumpStatePath, L, window.message(), error)) {
        return 1;
    }
    return 0;
}

}  // namespace hueloupe
