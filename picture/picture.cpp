#include "picture/picture.h"

#include <cmath>
#include <cstring>
#include <new>

#include "devices/bmp_file.h"
#include "devices/memory_bitmap.h"
#include "devices/png_file.h"
#include "devices/svg_recorder.h"
#include "orvane/orvane.h"

namespace picture {

std::optional<Format> FormatFromPath(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "emf") return Format::Emf;
    if (extension == "bmp") return Format::Bmp;
    if (extension == "svg") return Format::Svg;
    if (extension == "png") return Format::Png;
    return std::nullopt;
}

RECT MetafileFrame(int32_t width, int32_t height, const devices::ReferenceDevice& reference) {
    auto hundredths = [](int64_t pixels, int64_t millimetres, int64_t devicePixels) {
        return static_cast<int32_t>(
            std::lround(static_cast<double>(pixels * millimetres * 100) / static_cast<double>(devicePixels)));
    };
    return RECT{0, 0, hundredths(width, reference.widthMillimetres, reference.widthPixels),
                hundredths(height, reference.heightMillimetres, reference.heightPixels)};
}

bool Draw(devices::DeviceContext& device, const Symbol& symbol, const Geometry& geometry, int32_t offset,
          Failure& failure) {
    if (!symbol.output.transparent) {
        RECT picture = geometry.Rect();
        OffsetRect(&picture, offset, offset);
        HBRUSH brush = CreateSolidBrush(symbol.output.background);
        FillRect(device.handle(), &picture, brush);  // a failure shows in device.failed()
        DeleteObject(brush);
    }
    RECT bounds = geometry.SymbolBounds(offset);
    const uint32_t result =
        symbol.draw(device.handle(), bounds, WithModules(symbol.settings, geometry.moduleWidth, geometry.moduleHeight),
                    symbol.color);
    if (const orvane::Error error = orvane::ErrorOf(result); error != orvane::Error::None) {
        failure = Failure::Library(error);
        return false;
    }
    // The device knows when a fill failed (out of memory): a picture with missing bars is an
    // error, never an output.
    if (device.failed()) {
        failure =
            Failure::Of(Failure::kDevice, 0, 0, "drawing the symbol failed (out of memory?): bars would be missing");
        return false;
    }
    return true;
}

bool Render(const Symbol& symbol, const Geometry& geometry, int32_t dpi, Format format,
            const devices::ReferenceDevice& reference, std::vector<uint8_t>& bytes, Failure& failure, int pngLevel) {
    try {
        switch (format) {
            case Format::Bmp:
            case Format::Png: {
                devices::MemoryBitmap bitmap(geometry.width, geometry.height, BitsPerPixel(symbol));  // white
                if (!Draw(bitmap, symbol, geometry, 0, failure)) return false;
                if (format == Format::Bmp) {
                    bytes = devices::EncodeBmp(bitmap, dpi);
                    return true;
                }
                auto png = devices::EncodePng(bitmap, dpi, pngLevel, failure.detail);
                if (!png) {
                    failure.kind = Failure::kDevice;
                    return false;
                }
                bytes = std::move(*png);
                return true;
            }
            case Format::Svg: {
                devices::SvgRecorder svg(geometry.width, geometry.height, dpi);
                if (!Draw(svg, symbol, geometry, 0, failure)) return false;
                const std::string document = svg.Document();
                bytes.resize(document.size());
                std::memcpy(bytes.data(), document.data(), document.size());
                return true;
            }
            case Format::Emf: {
                devices::EmfRecorder recorder(reference, MetafileFrame(geometry.width, geometry.height, reference));
                if (!Draw(recorder, symbol, geometry, 0, failure)) return false;
                auto metafile = recorder.Close();
                if (!metafile) {
                    failure = Failure::Of(Failure::kDevice, 0, 0, "recording the metafile failed (out of memory?)");
                    return false;
                }
                if (!metafile->RescaleHeader(dpi, failure.detail)) {
                    failure.kind = Failure::kDevice;
                    return false;
                }
                bytes.assign(metafile->bytes().begin(), metafile->bytes().end());
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
        failure = Failure::Of(Failure::kDevice, geometry.width, geometry.height, "not enough memory for the picture");
        return false;
    }
    return false;
}

bool Make(const Symbol& symbol, const Screen& screen, int32_t dpi, Format format,
          const devices::ReferenceDevice& reference, std::vector<uint8_t>& bytes, Failure& failure, int pngLevel) {
    Geometry geometry;
    return Measure(symbol, screen, dpi, format, geometry, failure) &&
           Render(symbol, geometry, dpi, format, reference, bytes, failure, pngLevel);
}

}  // namespace picture
