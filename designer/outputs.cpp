#include "outputs.h"

#include <cmath>
#include <span>
#include <string>

#include <QFile>
#include <QScreen>

#include "platform/atomic_file.h"

namespace valdeen {

int64_t BitmapBytes(int64_t width, int64_t height, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4 * height;
}

void CheckPictureSize(int64_t width, int64_t height, int32_t dpi) {
    if (width <= kMaxOutputSide && height <= kMaxOutputSide) return;
    throw EOutputError(QStringLiteral("在 %1 dpi 下条码图片将有 %2 × %3 像素，超过了每边 %4 像素的上限。"
                                      "请降低输出精度或Bar宽、Bar高。")
                           .arg(dpi)
                           .arg(width)
                           .arg(height)
                           .arg(kMaxOutputSide));
}

platform::ReferenceDevice ScreenReference(const QScreen& screen) {
    const double ratio = screen.devicePixelRatio();
    const auto widthPixels = static_cast<int32_t>(std::lround(screen.geometry().width() * ratio));
    const auto heightPixels = static_cast<int32_t>(std::lround(screen.geometry().height() * ratio));
    double widthMm = screen.physicalSize().width();
    double heightMm = screen.physicalSize().height();
    if (widthMm < 1 || heightMm < 1) {
        // Some displays report no size; the logical resolution then gives one.
        widthMm = widthPixels * 25.4 / (screen.logicalDotsPerInchX() * ratio);
        heightMm = heightPixels * 25.4 / (screen.logicalDotsPerInchY() * ratio);
    }
    return {widthPixels, heightPixels, static_cast<int32_t>(std::lround(widthMm)),
            static_cast<int32_t>(std::lround(heightMm))};
}

RECT MetafileFrame(int32_t width, int32_t height, const platform::ReferenceDevice& reference) {
    auto hundredths = [](int64_t pixels, int64_t millimetres, int64_t devicePixels) {
        return static_cast<int32_t>(std::lround(static_cast<double>(pixels * millimetres * 100) / devicePixels));
    };
    return RECT{0, 0, hundredths(width, reference.widthMillimetres, reference.widthPixels),
                hundredths(height, reference.heightMillimetres, reference.heightPixels)};
}

QByteArray RescaledMetafileBytes(const platform::Metafile& metafile, int32_t dpi) {
    platform::Metafile rescaled = metafile;
    std::string error;
    if (!rescaled.RescaleHeader(dpi, error)) throw EOutputError(QString::fromStdString(error));
    const auto bytes = rescaled.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void WriteOutputFile(const QString& path, const QByteArray& bytes) {
    std::string error;
    const std::span data(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    if (!platform::WriteFileAtomically(QFile::encodeName(path).toStdString(), data, error))
        throw EFCreateError(QString::fromStdString(error));
}

}  // namespace valdeen
