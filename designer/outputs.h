// The pieces of the designer's four outputs that do not need the form: scaling from screen
// pixels to an output resolution, the limits of a picture, the metafile's reference device
// and frame, and the header rescale that states the output resolution.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

#include "errors.h"
#include "platform/emf_recorder.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "platform/output_scale.h"

class QScreen;

namespace valdeen {

// An output that cannot be made at the asked resolution: no picture, or one too large.
class EOutputError : public Exception {
    using Exception::Exception;
};

// Largest picture the outputs make, in output pixels on either side.
inline constexpr int32_t kMaxOutputSide = 32767;
// Largest pixel buffer a bitmap output allocates (the file's bytes take as much again).
inline constexpr int64_t kMaxBitmapBytes = 128LL * 1024 * 1024;
// The bars start this far inside a bitmap or metafile.
inline constexpr int32_t kOutputMargin = 4;

// Screen pixels to output pixels, the rule the command-line tool shares.
using platform::ScaleLength;

// Module sizes and the output rectangle (0, 0, symbol width + 8, symbol height + 8) at one
// resolution.
struct OutputGeometry {
    int32_t moduleWidth = 0;
    int32_t moduleHeight = 0;
    RECT rect{0, 0, 0, 0};
    int32_t Width() const { return rect.right - rect.left; }
    int32_t Height() const { return rect.bottom - rect.top; }
};

// The printer's margin: a quarter inch, dpi / 4 truncated.
constexpr int32_t PrinterMargin(int32_t dpi) { return dpi / 4; }

// Bytes of pixels of a bitmap (rows padded to 4 bytes).
int64_t BitmapBytes(int64_t width, int64_t height, int bitsPerPixel);

// Raises EOutputError unless a picture of width x height fits kMaxOutputSide.
void CheckPictureSize(int64_t width, int64_t height, int32_t dpi);

// The screen as the metafile's reference device: its size in device pixels and millimetres.
// A screen that reports no physical size is taken at its logical resolution.
platform::ReferenceDevice ScreenReference(const QScreen& screen);

// The metafile frame of a w x h pixel picture on `reference`, in 0.01 mm, rounded.
RECT MetafileFrame(int32_t width, int32_t height, const platform::ReferenceDevice& reference);

// The metafile's bytes with its header restating `dpi` as the reference device's resolution
// (szlDevice scaled, rclFrame's right and bottom divided). Raises EOutputError when the header
// cannot state it.
QByteArray RescaledMetafileBytes(const platform::Metafile& metafile, int32_t dpi);

// Writes `bytes` to `path`, replacing the file only when complete; raises EFCreateError with
// the reason when it cannot.
void WriteOutputFile(const QString& path, const QByteArray& bytes);

}  // namespace valdeen
