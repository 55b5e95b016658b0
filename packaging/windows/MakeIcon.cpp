// Writes the programs' icon for Windows (an .ico of the maker's mark at the sizes the shell
// shows), from the same drawing the windows use, so that the two never differ.
// Usage: make-icon FILE.ico
#include "ui/Logo.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

void Put16(QByteArray &out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}
void Put32(QByteArray &out, quint32 value) {
    Put16(out, int(value & 0xffff));
    Put16(out, int(value >> 16));
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon FILE.ico\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    QList<QByteArray> images;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        brimora::DrawLogo(size).toImage().save(&buffer, "PNG");
        images.append(png);
    }
    // ICONDIR, then one ICONDIRENTRY per image, then the images (PNG, which Windows Vista on takes).
    QByteArray icon;
    Put16(icon, 0);
    Put16(icon, 1);
    Put16(icon, int(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        icon.append(char(sizes[i] >= 256 ? 0 : sizes[i])); // 0 stands for 256
        icon.append(char(sizes[i] >= 256 ? 0 : sizes[i]));
        icon.append(char(0)); // no palette
        icon.append(char(0));
        Put16(icon, 1);  // planes
        Put16(icon, 32); // bits per pixel
        Put32(icon, quint32(images[i].size()));
        Put32(icon, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        icon.append(image);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size() || !file.flush()) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
