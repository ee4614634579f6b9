// wizardart FOLDER: writes the autonomy wizard's pictures as FOLDER/<id>.png.
#include "wizardart/WizardBitmaps.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: wizardart FOLDER\n");
        return 2;
    }
    // Text needs the font database, which needs an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const wizardart::Bitmap& bitmap : wizardart::WizardBitmaps()) {
        const QString path = QString("%1/%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(bitmap.id);
        if (!bitmap.image.save(path, "PNG")) {
            std::fprintf(stderr, "wizardart: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
