#include "ui/state_dump.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/loupe.h"

namespace hueloupe {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QJsonObject geometry(const FormModel& f) {
    return QJsonObject{{"left", f.left},
                       {"top", f.top},
                       {"width", f.width},
                       {"height", f.height},
                       {"visible", f.visible}};
}

}  // namespace

QByteArray stateJson(const Loupe& L, const QString& extra) {
    const auto& p = L.st.points;
    QJsonArray points;
    const int n = std::clamp(p.NUMPOINTS, 0, kMaxPointIndex);
    for (int i = 1; i <= n; ++i) {
        points.append(
            QJsonArray{p.ARRPX[static_cast<std::size_t>(i)], p.ARRPY[static_cast<std::size_t>(i)]});
    }
    QJsonObject labels{
        {"Label1", text(L.ui.Label1.caption)}, {"Label2", text(L.ui.Label2.caption)},
        {"lbNum", text(L.ui.lbNum.caption)},   {"Label4", text(L.ui.Label4.caption)},
        {"Label5", text(L.ui.Label5.caption)}, {"Label6", text(L.ui.Label6.caption)},
    };
    const std::pair<const char*, const Control*> noiseLabels[] = {
        {"lbNoiseY", &L.ui.lbNoiseY},     {"lbNoiseR", &L.ui.lbNoiseR},
        {"lbNoiseG", &L.ui.lbNoiseG},     {"lbNoiseB", &L.ui.lbNoiseB},
        {"lbNoiseCb", &L.ui.lbNoiseCb},   {"lbNoiseCr", &L.ui.lbNoiseCr},
        {"lbNoiseSat", &L.ui.lbNoiseSat}, {"lbNoiseHUE", &L.ui.lbNoiseHUE},
    };
    for (const auto& [name, label] : noiseLabels) {
        labels.insert(QLatin1String(name), text(label->caption));
    }
    QJsonArray monitors;
    for (const Monitor& m : L.ui.desktop.monitors) {
        const DesktopRect& g = m.geometry;
        monitors.append(QJsonArray{g.left, g.top, g.width, g.height});
    }
    QJsonObject root{
        {"mainCaption", text(L.ui.form1.caption)},
        {"scopeCaption", text(L.ui.form3.caption)},
        {"labels", labels},
        {"mode", lineMode(L.ui) ? "line" : "multi patch"},
        {"INDCOLORSPACE", L.st.views.INDCOLORSPACE},
        {"NUMPOINTS", p.NUMPOINTS},
        {"NUMSELECT", p.NUMSELECT},
        {"points", points},
        {"pointer", QJsonArray{L.st.sample.MOUSEPOSX, L.st.sample.MOUSEPOSY}},
        {"main", geometry(L.ui.form1)},
        {"scope", geometry(L.ui.form3)},
        {"monitors", monitors},
        {"folded", L.ui.Panel_Minimize.visible},
        {"splash", L.ui.Image1.visible},
        {"message", extra},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeStateFile(const QString& path, const Loupe& L, const QString& extra, QString* error) {
    // A temporary file beside the target, then a rename: readers see the old file or the new
    // one, never a part. (No sync to disk: the file is rewritten ten times a second and only
    // matters while the program runs.)
    const QString temporary = path + QStringLiteral(".part");
    QFile file(temporary);
    const QByteArray json = stateJson(L, extra);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(json) == json.size() && file.flush();
    file.close();
    if (ok && std::rename(QFile::encodeName(temporary).constData(),
                          QFile::encodeName(path).constData()) != 0) {
        ok = false;
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
        }
        QFile::remove(temporary);
        return false;
    }
    if (!ok) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        QFile::remove(temporary);
    }
    return ok;
}

}  // namespace hueloupe
