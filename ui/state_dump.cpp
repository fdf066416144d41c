#include "ui/state_dump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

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
        {"folded", L.ui.Panel_Minimize.visible},
        {"splash", L.ui.Image1.visible},
        {"message", extra},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeStateFile(const QString& path, const Loupe& L, const QString& extra, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    file.write(stateJson(L, extra));
    if (!file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace hueloupe
