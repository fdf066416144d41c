// What the main window tells the user: the caption after the mode, the readouts' tooltip, the
// messages of the log, the screen source and a failed pass, the display profiles in use, the
// clipboard's copy of the readouts and the help page.
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "core/colour/model_names.h"
#include "core/model/colour_difference.h"
#include "core/sampling/loupe.h"
#include "core/sampling/readout_line.h"
#include "platform/screen_source.h"
#include "ui/help_url.h"
#include "ui/main_window.h"

namespace hueloupe {

void MainWindow::followDisplayProfiles() {
    const std::uint64_t revision = source_.displayProfileRevision();
    if (revision == profileRevision_) {
        return;
    }
    profileRevision_ = revision;
    std::vector<PublishedProfile> published = source_.displayProfiles();
    if (!options_.displayProfileOverride.empty()) {
        if (published.empty()) {
            published.push_back({0, 0, source_.screenWidth(), source_.screenHeight(), {}, {}});
        }
        for (PublishedProfile& p : published) {
            p.icc = options_.displayProfileOverride;
            p.origin = options_.displayProfileOverrideName;
        }
    }
    if (adoptProfiles(L_.display, published)) {
        scheduler_.stateChanged();
        if (L_.display.shown()) {
            tellDisplayProfiles();
        }
    }
}

void MainWindow::tellDisplayProfiles() {
    showMessage(QString::fromStdString(profileSummary(L_.display)));
}

// A pass that threw is reported once, in the caption and on stderr; the next one that does not
// throw ends the message.
bool MainWindow::answer(PassOutcome outcome) {
    if (outcome == PassOutcome::Threw) {
        reportFailedPass(QString::fromLocal8Bit(scheduler_.error().c_str()));
        return false;
    }
    if (passFailing_) {
        passFailing_ = false;
        clearMessage(failedPassMessage_);
    }
    return outcome == PassOutcome::Ran;
}

void MainWindow::reportFailedPass(const QString& why) {
    // Said once for a run of failing passes, not ten times a second.
    if (passFailing_) {
        return;
    }
    passFailing_ = true;
    failedPassMessage_ = tr("a sampling pass failed (%1); the next one is tried").arg(why);
    showMessage(failedPassMessage_);
}

void MainWindow::copyReadouts() {
    const std::string line = readoutLine(L_.readout, L_.st.views.colourModel);
    if (line.empty()) {
        return;  // nothing measured yet
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(line));
    }
}

void MainWindow::openHelp() {
    const QUrl url = resolveHelpUrl(L_.helpUrl, helpSearchFolders());
    if (url.isEmpty()) {
        showMessage(tr("help page %1 not found").arg(QString::fromStdString(L_.helpUrl)));
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        showMessage(tr("cannot open %1").arg(url.toString()));
    }
}

bool MainWindow::showLogMessage() {
    const std::string text = L_.log.takeMessage();
    if (text.empty()) {
        return false;
    }
    showMessage(QString::fromStdString(text));
    return true;
}

bool MainWindow::showSourceNotices() {
    QStringList notices;
    for (std::string text = source_.takeNotice(); !text.empty(); text = source_.takeNotice()) {
        notices << QString::fromStdString(text);
    }
    if (!notices.isEmpty()) {
        showMessage(notices.join(QStringLiteral("; ")));
    }
    const QString status = QString::fromStdString(source_.status());
    if (status == sourceStatus_) {
        return !notices.isEmpty();
    }
    sourceStatus_ = status;
    if (!status.isEmpty()) {
        std::fprintf(stderr, "hueloupe: %s\n", qPrintable(status));
    }
    updateTitle();
    return true;
}

// A message stays in view until another replaces it or its condition ends; each new one goes
// to stderr once.
void MainWindow::showMessage(const QString& text) {
    if (text != message_) {
        message_ = text;
        std::fprintf(stderr, "hueloupe: %s\n", qPrintable(text));
    }
    updateTitle();
}

void MainWindow::clearMessage(const QString& text) {
    if (!message_.isEmpty() && message_ == text) {
        message_.clear();
        updateTitle();
    }
}

QString MainWindow::message() const {
    // A standing condition of the screen source first, then the last message.
    if (message_.isEmpty() || message_ == sourceStatus_) {
        return sourceStatus_;
    }
    if (sourceStatus_.isEmpty()) {
        return message_;
    }
    return sourceStatus_ + QStringLiteral("; ") + message_;
}

QString MainWindow::readoutToolTip() const {
    // Window managers cut a long caption: the readouts say it all in full.
    QString tip = QString::fromStdString(lineMode(L_.ui) ? "line mode" : "multi patch mode") +
                  QLatin1Char('\n') + QString::fromUtf8(modelNames(L_.st.views.colourModel).model);
    if (const auto& difference = L_.readout.difference()) {
        tip += QLatin1Char('\n') + QString::fromStdString(differenceDescription(*difference));
    }
    const QString note = message();
    if (!note.isEmpty()) {
        tip += QLatin1Char('\n') + note;
    }
    return tip;
}

void MainWindow::updateTitle() {
    ++shownChanges_;
    QString title = QString::fromStdString(L_.ui.mainWindow.caption);
    // A passing message goes first; a standing condition of the screen source stays in view.
    const QString note = message();
    if (!note.isEmpty()) {
        title += QStringLiteral("  \u2014  ") + note;
    }
    if (title != shownTitle_) {
        shownTitle_ = title;
        setWindowTitle(title);
    }
    const QString tip = readoutToolTip();
    if (tip != shownReadoutTip_) {
        shownReadoutTip_ = tip;
        const WindowModel& ui = L_.ui;
        for (const Control* readout :
             {&ui.colourReadoutLabel, &ui.rgbReadoutLabel, &ui.xCoordinatesLabel,
              &ui.yCoordinatesLabel, &ui.segmentLabel, &ui.selectionLabel}) {
            if (QWidget* label = widgetOf(*readout)) {
                label->setToolTip(tip);
            }
        }
    }
}

}  // namespace hueloupe
