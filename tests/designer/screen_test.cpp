// The started designer on a real X display: the whole window shows, and the preview symbol cut
// from a grab of the screen reads back as the default text in the Chinese code page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "main_form.h"
#include "platform/codepage.h"
#include "recorder.h"
#include "support/scan.h"

namespace valdeen {
namespace {

std::vector<uint8_t> Grey(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<uint8_t> bytes;
    for (int y = 0; y < grey.height(); ++y)
        bytes.insert(bytes.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    return bytes;
}

TEST(Screen, StartedWindowShowsAReadableSymbol) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    ASSERT_EQ(platform::GetACP(), 936u) << "run with ORVANE_CODEPAGE=936";
    testing::ServiceRecorder recorder;
    TfrmMain form;
    form.move(40, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(300);

    QScreen* screen = form.screen();
    const QImage shot = screen->grabWindow(0).toImage();
    if (const QByteArray out = qgetenv("VALDEEN_SCREENSHOT"); !out.isEmpty()) shot.save(QString::fromLocal8Bit(out));
    const QRect window(form.mapToGlobal(QPoint(0, 0)), form.size());
    ASSERT_TRUE(shot.rect().contains(window)) << "the whole window is on the screen";

    TPDF417& preview = *form.Preview();
    const QRect symbol(preview.mapToGlobal(QPoint(0, 0)), preview.size());
    ASSERT_TRUE(window.contains(symbol));
    // Cut with a white quiet zone around it, as a label would be scanned.
    QImage cut(symbol.size() + QSize(40, 40), QImage::Format_RGB32);
    cut.fill(Qt::white);
    {
        QPainter painter(&cut);
        painter.drawImage(QPoint(20, 20), shot.copy(symbol));
    }
    const auto text = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    const std::string expected = platform::WideCharToMultiByte(936, text.toStdU16String());
    EXPECT_EQ(::testing_support::ScanPdf417Grey(Grey(cut), cut.width(), cut.height()), expected);
    EXPECT_TRUE(recorder.messages.empty());
}

}  // namespace
}  // namespace valdeen

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
