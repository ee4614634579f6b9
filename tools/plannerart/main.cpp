// plannerart FOLDER: writes the mission planner's pictures as
// FOLDER/<bitmaps|cursors|icons>/<id>.png.
#include "plannerart/PlannerArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: plannerart FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const plannerart::Picture& picture : plannerart::AllPictures()) {
        const QString folder = QString("%1/%2").arg(root, picture.folder);
        QDir().mkpath(folder);
        const QString path = QString("%1/%2.png").arg(folder).arg(picture.id);
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "plannerart: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
