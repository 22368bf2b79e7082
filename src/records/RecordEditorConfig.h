#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zcps::records {

// One control of an editor page, in the order the window creates it (which is also its tab order).
struct ControlDef
{
    enum class Kind
    {
        FieldBox,
        CodeBox,
        Combo,
        Memo,
        Grid
    };
    struct Button
    {
        int index = -1; // element of the button array; -1 for a single button
        QString caption;
    };

    Kind kind = Kind::FieldBox;
    int index = -1;    // element of Text1, Text2, Combo1 or fpSpread; -1 for a named memo box
    QString name;      // memo boxes: "Text17", "Text117", "Text3"
    QString tag;       // control binding tag
    QString label;     // caption beside a box; the frame caption of a grid or memo
    int maxLength = 0; // characters the box takes; 0 = no limit
    QString hint;      // text right of the box ("如：1979-05")
    QString frame;     // group frame holding the box ("外语考试"); empty = none
    QString memoField; // a memo bound to a whole set: the field it shows
    bool locked = false;
    QString sideButton;  // a picture button right of the box ("Command5")
    QString buttonArray; // buttons of a grid or memo ("CommandA002")
    QList<Button> buttons;
    QStringList headers; // a grid's column captions

    // The control's object name: "Text1_21", "Text2_7", "Combo1_10", "fpSpread_0", "Text17".
    [[nodiscard]] QString objectName() const;
};

// The boxes and grids of a page, as the editors' layout tables list them.
[[nodiscard]] ControlDef fieldBox(int index, const QString& tag, const QString& label, int maxLength,
                                  const QString& hint = {}, const QString& frame = {});
[[nodiscard]] ControlDef codeBox(int index, const QString& tag, const QString& label,
                                 const QString& frame = {});
// A set grid with its "添加", "保存", "删除" buttons.
[[nodiscard]] ControlDef setGrid(int index, const QString& setId, const QString& caption,
                                 const QString& buttonArray, const QStringList& headers);
// The hints beside the date boxes.
[[nodiscard]] inline QString dateHint()
{
    return QStringLiteral("如：1979-05-16");
}
[[nodiscard]] inline QString monthHint()
{
    return QStringLiteral("如：1979-05");
}

struct PageDef
{
    QString caption;   // "基本情况信息"
    QString frameName; // "Frame1"
    QList<ControlDef> controls;
};

struct MenuDef
{
    QString fileMenu, fileCaption;
    QString sendItem, sendCaption;
    QString firstSeparator;
    QString accountItem, accountCaption;
    QString secondSeparator;
    QString exitItem, exitCaption;
    QString printMenu, printCaption;
    QString printItem, printItemCaption;
};

// What tells the title editor from the merit editor: tables, code sets, checks, captions, layout.
struct RecordEditorConfig
{
    QString className;  // "Frm_Grb_ZC"
    QString personType; // "A001"
    QString caption;
    QString unitTable;             // the unit name box's table
    QStringList gridCodeSets;      // code sets of the grids' coded columns
    QList<int> certificateLengths; // accepted lengths of the teacher certificate number C0121
    bool stripLineBreaks = false;  // field boxes drop CR and LF as well as outer blanks
    // Single-row sets besides A001 whose row a field or code box creates for the person.
    QStringList ownRowSets;
    MenuDef menus;
    QList<PageDef> pages;

    [[nodiscard]] static const RecordEditorConfig& title();
    [[nodiscard]] static const RecordEditorConfig& merit();
    // title() for "A001", merit() for "A002"; nullptr otherwise.
    [[nodiscard]] static const RecordEditorConfig* forPersonType(const QString& personType);

    // Every control of every page, in creation order.
    [[nodiscard]] QList<ControlDef> controls() const;
};

} // namespace zcps::records
