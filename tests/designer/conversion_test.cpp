#include <gtest/gtest.h>

#include "errors.h"

namespace valdeen {
namespace {

TEST(StrToInt, AcceptsWhatTheToolkitAccepts) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},          {"0300", 300},        {"  42", 42},         {"-7", -7},
        {"+7", 7},         {"$1F", 31},          {"0x1f", 31},         {"X10", 16},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"$FFFFFFFF", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseWithAChineseMessage) {
    for (const char* text : {"", "abc", "12a", "1 ", "-", "$", "2147483648", "-2147483649", "$100000000", "1.5"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("“%1”不是有效的整数。").arg(QLatin1String(text)));
        }
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 5), 5);
}

}  // namespace
}  // namespace valdeen
