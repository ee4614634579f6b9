// buttons FOLDER: writes the transport buttons' bitmaps as FOLDER/<id>.png.
#include "buttons/TransportBitmaps.h"

#include <QString>

#include <cstdio>

// Returns 2 for a wrong argument count and 1 at the first bitmap that cannot be saved, leaving the
// earlier ones in place. Saving does not create the folder, so it must exist.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: buttons FOLDER\n");
        return 2;
    }
    for (const buttons::BitmapFile& file : buttons::TransportBitmapFiles()) {
        const QString path = QString("%1/%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(file.id);
        if (!buttons::DrawTransportBitmap(file.glyph, file.look).save(path, "PNG")) {
            std::fprintf(stderr, "buttons: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
