/*
 * Checks the validation of single text boxes and the conversion of their text for storage. A box's
 * binding tag selects the rule: the third part gives a type such as #DATE# or a maximum length,
 * and the field name selects the identity and certificate rules. check returns a failure with text
 * and title, or nothing when the text passes. clean and storedValue are tested separately, so each
 * case shows the effect of one step.
 */
#include "records/FieldValidator.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace zcps::records {
namespace {

// The first argument lists the accepted lengths of a certificate number, and the flag makes clean
// drop line breaks. The same 15-digit certificate number therefore fails with kTitle and passes
// with kMerit.
const FieldValidator kTitle({17}, false);
const FieldValidator kMerit({15, 17}, true);

// One box text and the failure it should give. The strings hold Chinese text and are read as
// UTF-8, so this source must be kept in that encoding.
struct CheckCase
{
    const FieldValidator* validator;
    const char* tag;
    const char* text;
    const char* message; // empty: passes
    const char* title;
};

TEST(FieldValidator, checks_each_typed_box_with_its_message)
{
    // INT has an upper limit alone: 32768 passes, 32769 fails, and -40000 passes. The range is
    // judged before wholeness, so 32769.5 gives the range message while 12.0 gives the format
    // message. An identity number may end in X at either length, so 14 digits and an X pass. In
    // 3707241978X312152X the length is right at 18, and the X in the middle is refused. Dates need
    // their zeros and must exist, so 1996-6-6 and 1996-02-30 both fail.
    const CheckCase cases[] = {
        {&kTitle, "A001:A0111:#DATE#", "1996-06-06", "", ""},
        {&kTitle, "A001:A0111:#DATE#", "1996-6-6", "新输入正确的日期！", "系统提示"},
        {&kTitle, "A001:A0111:#DATE#", "1996-02-30", "新输入正确的日期！", "系统提示"},
        {&kTitle, "A001:A0111:#DATE#", "1996-06-06x", "新输入正确的日期！", "系统提示"},
        {&kTitle, "A001:A0141:#DATE6#", "1996-06", "", ""},
        {&kTitle, "A001:A0141:#DATE6#", "1996-6", "新输入正确的日期！", "系统提示"},
        {&kTitle, "A001:C0115:#DATE6#", "1996-06-06", "新输入正确的日期！", "系统提示"},
        {&kTitle, "A001:A0141:#DATE6#", "1996-13", "新输入正确的日期！", "系统提示"},
        {&kTitle, "A001:C0118:#INT#", "32768", "", ""},
        {&kTitle, "A001:C0118:#INT#", "-40000", "", ""},
        {&kTitle, "A001:C0118:#INT#", "32769", "数据超出有效范围，请重新输入！", "提示"},
        {&kTitle, "A001:C0118:#INT#", "32769.5", "数据超出有效范围，请重新输入！", "提示"},
        {&kTitle, "A001:C0118:#INT#", "12.0", "请正确输入信息！", "系统提示"},
        {&kTitle, "A001:C0118:#INT#", "12a", "请正确输入信息！", "系统提示"},
        {&kTitle, "A001:C0118:#INT#", "1e3", "请正确输入信息！", "系统提示"},
        {&kTitle, "A012:C1205:#FLOAT#", "85.5", "", ""},
        {&kTitle, "A012:C1205:#FLOAT#", "8a", "请正确输入信息！", "系统提示"},
        // Only plain decimal numbers: no exponent, no "nan" or "inf".
        {&kTitle, "A001:C0118:#INT#", "nan", "请正确输入信息！", "系统提示"},
        {&kTitle, "A012:C1205:#FLOAT#", "1e3", "请正确输入信息！", "系统提示"},
        {&kTitle, "A012:C1205:#FLOAT#", "nan", "请正确输入信息！", "系统提示"},
        {&kTitle, "A012:C1205:#FLOAT#", "-inf", "请正确输入信息！", "系统提示"},
        {&kTitle, "A012:C1205:#FLOAT#", "Infinity", "请正确输入信息！", "系统提示"},
        {&kTitle, "A012:C1205:#FLOAT#", "-.5", "", ""},
        {&kTitle, "A001:C0111:5", "123456", "输入信息过长，最大长度【5】个字符。", "系统提示"},
        {&kTitle, "A001:C0111:5", "12345", "", ""},
        {&kTitle, "A001:A0177:", "37072419780312152x", "", ""},
        {&kTitle, "A001:A0177:", "37072419780312152X", "", ""},
        {&kTitle, "A001:A0177:", "37072419780312X", "", ""},
        {&kTitle, "A001:A0177:", "3707241978X312152X", "输入的信息不规范，存在非法字符【X】。请重新输入！",
         "提示"},
        {&kTitle, "A001:A0177:", "3707241978031215", "身份证号码长度不正确！", "提示"},
        {&kTitle, "A001:A0177:", "37072419780312152", "身份证号码长度不正确！", "提示"},
        {&kTitle, "A001:C0121:", "19983707242000317", "", ""},
        {&kTitle, "A001:C0121:", "199837072420003", "教师资格证书号码长度不正确！", "提示"},
        {&kMerit, "A001:C0121:", "199837072420003", "", ""},
        {&kMerit, "A001:C0121:", "1998370724200031X", "输入的信息不规范，存在非法字符【X】。请重新输入！",
         "提示"},
        // Nothing is checked in an empty box, not even the identity rules.
        {&kTitle, "A001:A0177:", "", "", ""},
        {&kTitle, "A001:A0111:#DATE#", "", "", ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " \"" + c.text + "\"");
        const auto failure =
            c.validator->check(BindingTag::parse(QString::fromUtf8(c.tag)), QString::fromUtf8(c.text));
        // An empty expected message means that the text passes, so there is no title to compare.
        if (*c.message == '\0') {
            EXPECT_FALSE(failure.has_value()) << failure->text.toStdString();
            continue;
        }
        // Stops the test here when there is no failure, because the lines below read through the
        // optional.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->text, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->title, QString::fromUtf8(c.title));
    }
}

TEST(FieldValidator, stores_dates_canonically_numbers_as_numbers_and_empty_as_null)
{
    // storedValue is called without a validator, so the stored form depends on the tag and the
    // text, not on the settings of kTitle or kMerit.
    const auto stored = [](const char* tag, const QString& text) {
        return FieldValidator::storedValue(BindingTag::parse(QString::fromUtf8(tag)), text);
    };
    // A month is stored as its first day: 1996-06 becomes 1996-06-01.
    EXPECT_EQ(stored("A001:A0141:#DATE6#", QStringLiteral("1996-06")),
              QVariant(QStringLiteral("1996-06-01")));
    EXPECT_EQ(stored("A001:A0111:#DATE#", QStringLiteral("1996-06-06")),
              QVariant(QStringLiteral("1996-06-06")));
    // The sign is read as part of the number, so +5 is stored as the integer 5 and not as text.
    EXPECT_EQ(stored("A001:C0118:#INT#", QStringLiteral("+5")), QVariant(qlonglong(5)));
    EXPECT_EQ(stored("A012:C1205:#FLOAT#", QStringLiteral("85.5")), QVariant(85.5));
    EXPECT_EQ(stored("A001:A0177:", QStringLiteral("37072419780312152x")),
              QVariant(QStringLiteral("37072419780312152x")));
    EXPECT_TRUE(stored("A001:A0101:", QString()).isNull());
}

TEST(FieldValidator, merit_boxes_drop_line_breaks_as_well_as_outer_blanks)
{
    // Both remove the two leading blanks and the trailing one. The break between the characters
    // survives in kTitle, but kMerit joins them into 张三.
    EXPECT_EQ(kTitle.clean(QStringLiteral("  张\r\n三 ")), QStringLiteral("张\r\n三"));
    EXPECT_EQ(kMerit.clean(QStringLiteral("  张\r\n三 ")), QStringLiteral("张三"));
}

} // namespace
} // namespace zcps::records
