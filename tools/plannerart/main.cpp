// plannerart FOLDER: writes the pictures of the mission planner, its terrain
// editor and the property dialogs as
// FOLDER/<bitmaps|cursors|icons>/<id>.png.
#include "plannerart/DialogArt.h"
#include "plannerart/PlannerArt.h"
#include "plannerart/TerrainEditorArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: plannerart FOLDER\n");
        return 2;
    }
    // Qt picks its platform plugin when the application object is constructed, so this must come
    // first. The offscreen plugin lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    std::vector<plannerart::Picture> pictures = plannerart::AllPictures();
    for (auto& more : {plannerart::TerrainEditorPictures(), plannerart::DialogPictures()})
        pictures.insert(pictures.end(), more.begin(), more.end());
    // Folder and id alone make the file name, so of two pictures sharing both, the later one
    // overwrites the earlier.
    for (const plannerart::Picture& picture : pictures) {
        const QString folder = QString("%1/%2").arg(root, picture.folder);
        QDir().mkpath(folder);
        const QString path = QString("%1/%2.png").arg(folder).arg(picture.id);
        // The first failure ends the run with 1, leaving the files already written in place; wrong
        // usage returns 2.
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "plannerart: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
