/*
 * Describes the two applicant editors as plain data: their pages, boxes, grids, memos, menus and
 * checks. Builder functions turn one row of a layout into a ControlDef, page functions join the
 * rows both editors have in common, and makeTitle and makeMerit add what differs between them.
 * Each configuration is built on the first request and then handed out by const reference.
 * Position in a list sets the creation and tab order, while a control's index only identifies it,
 * so the two are independent.
 */
#include "records/RecordEditorConfig.h"

namespace zcps::records {

namespace {

using Kind = ControlDef::Kind;

// Leaves index at -1, because a memo is found by its name and objectName() returns that name
// unchanged. An empty memoField means the tag itself names the field, and a maxLength of 0 sets no
// limit.
ControlDef memo(const QString& name, const QString& tag, const QString& caption, const QString& memoField,
                int maxLength, const QString& buttonArray, const QList<ControlDef::Button>& buttons)
{
    ControlDef c;
    c.kind = Kind::Memo;
    c.name = name;
    c.tag = tag;
    c.label = caption;
    c.memoField = memoField;
    c.maxLength = maxLength;
    c.buttonArray = buttonArray;
    c.buttons = buttons;
    return c;
}

// The boxes both editors share on the first page, up to the teacher's post.
QList<ControlDef> basicPage(const QString& certificateHint)
{
    // A tag reads set:field:third part. For a code box the third part is the code set that
    // showValue and Text2_DblClick use, so A001:C0101:AB looks up its code in AB. The list starts
    // with index 21 and goes on with 7 and 0: moving a row changes the tab order, but changing an
    // index changes which control it is. The number after a field box's label is its length limit,
    // for example 10 for 1979-05-16 and 18 for the longer identity number.
    return {
        fieldBox(21, QStringLiteral("A001:B0110:UN"), QStringLiteral("单位名称："), 30),
        codeBox(7, QStringLiteral("A001:C0101:AB"), QStringLiteral("地区：")),
        fieldBox(0, QStringLiteral("A001:A0101:"), QStringLiteral("姓名："), 30),
        codeBox(8, QStringLiteral("A001:A0107:AX"), QStringLiteral("性别：")),
        fieldBox(1, QStringLiteral("A001:A0111:#DATE#"), QStringLiteral("出生日期："), 10, dateHint()),
        fieldBox(2, QStringLiteral("A001:A0177:"), QStringLiteral("身份证号码："), 18,
                 QStringLiteral("(15位或18位)")),
        fieldBox(3, QStringLiteral("A001:A0141:#DATE6#"), QStringLiteral("参加工作时间："), 7, monthHint()),
        codeBox(0, QStringLiteral("A001:C0108:AI"), QStringLiteral("第一学历：")),
        codeBox(1, QStringLiteral("A001:C0109:AN"), QStringLiteral("第一学历学位：")),
        fieldBox(4, QStringLiteral("A001:C0110:#DATE6#"), QStringLiteral("第一学历毕业时间："), 7,
                 monthHint()),
        fieldBox(5, QStringLiteral("A001:C0111:"), QStringLiteral("第一学历所学专业："), 40),
        fieldBox(6, QStringLiteral("A001:C0112:"), QStringLiteral("第一学历毕业院校："), 40),
        fieldBox(10, QStringLiteral("A001:C0118:#INT#"), QStringLiteral("教龄："), 2),
        fieldBox(11, QStringLiteral("A001:C0119:#INT#"), QStringLiteral("任班主任年限："), 2),
        codeBox(2, QStringLiteral("A001:C0113:AI"), QStringLiteral("最高学历：")),
        codeBox(3, QStringLiteral("A001:C0114:AN"), QStringLiteral("最高学历学位：")),
        fieldBox(7, QStringLiteral("A001:C0115:#DATE6#"), QStringLiteral("最高学历毕业时间："), 10,
                 monthHint()),
        fieldBox(8, QStringLiteral("A001:C0116:"), QStringLiteral("最高学历所学专业："), 40),
        fieldBox(9, QStringLiteral("A001:C0117:"), QStringLiteral("最高学历毕业院校："), 40),
        codeBox(9, QStringLiteral("A001:C0120:AP"), QStringLiteral("教师资格类型：")),
        fieldBox(12, QStringLiteral("A001:C0121:"), QStringLiteral("教师资格证书号码："), 17,
                 certificateHint),
        codeBox(10, QStringLiteral("A001:C0122:AD"), QStringLiteral("现任行政职务：")),
        fieldBox(13, QStringLiteral("A001:C0123:#DATE6#"), QStringLiteral("职务任职时间："), 7, monthHint()),
    };
}

// Holds the first two grids, 0 and 1, and the memo for A003. Only the caption of the teaching grid
// differs between the editors, so it is the single parameter.
QList<ControlDef> workPage(const QString& teachingCaption)
{
    // The memo's tag A003:: has no field part, so the field to show, C0301, is passed separately
    // as memoField. The limit of 1000 characters is also written in the caption, and the two must
    // be changed together.
    return {
        codeBox(11, QStringLiteral("A001:C0124:AL"), QStringLiteral("学校所在地：")),
        fieldBox(15, QStringLiteral("A001:C0125:#INT#"), QStringLiteral("从事本专业年限："), 2),
        codeBox(5, QStringLiteral("A001:A0164:AC"), QStringLiteral("现从事专业：")),
        setGrid(0, QStringLiteral("A002"), QStringLiteral("工作及培训进修情况"),
                QStringLiteral("CommandA002"),
                {QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("地点"),
                 QStringLiteral("内容")}),
        setGrid(1, QStringLiteral("A004"), teachingCaption, QStringLiteral("CommandA004"),
                {QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                 QStringLiteral("授课名称及其它教学任务"), QStringLiteral("学生人数"),
                 QStringLiteral("周学时数"), QStringLiteral("总学时数")}),
        memo(QStringLiteral("Text17"), QStringLiteral("A003::"),
             QStringLiteral("专业技术工作及表现情况信息集(内容要求在1000字符之内，含空格、标点、换行符)"),
             QStringLiteral("C0301"), 1000, QStringLiteral("CommandA003"),
             {{0, QStringLiteral("保存")}, {1, QStringLiteral("清除")}}),
    };
}

// Grids 2 to 4 keep the same sets, button arrays and number of columns in both editors; the
// parameters change wording only. The record counts in the captions passed in are display text, as
// a ControlDef has no member for a row limit.
QList<ControlDef> achievementGrids(const QString& awards, const QString& lessons, const QString& papers,
                                   const QString& publisher)
{
    return {
        setGrid(2, QStringLiteral("A005"), awards, QStringLiteral("CommandA005"),
                {QStringLiteral("时间"), QStringLiteral("项目"), QStringLiteral("等级"),
                 QStringLiteral("位次"), QStringLiteral("批准机关")}),
        setGrid(3, QStringLiteral("A006"), lessons, QStringLiteral("CommandA006"),
                {QStringLiteral("公开课时间"), QStringLiteral("公开课内容"), QStringLiteral("公开课范围"),
                 QStringLiteral("专家评价意见")}),
        setGrid(4, QStringLiteral("A007"), papers, QStringLiteral("CommandA007"),
                {QStringLiteral("时间"), QStringLiteral("题目"), publisher, QStringLiteral("位次")}),
    };
}

// Grid 5 stands apart from the other achievement grids because both editors place it on the last
// page, after the current title boxes. Only the heading of its first column varies.
ControlDef appraisalGrid(const QString& yearCaption)
{
    return setGrid(5, QStringLiteral("A025"), QStringLiteral("年度考核情况(录近5年考核结果)"),
                   QStringLiteral("CommandA025"), {yearCaption, QStringLiteral("考核结果")});
}

// All these boxes carry the same frame text, which puts them into one group. The merit editor
// passes false for withPromotion and so has no code box 19; code that looks up that index must
// expect it to be absent there.
QList<ControlDef> currentTitleBoxes(const QString& seriesLabel, bool withPromotion)
{
    const QString frame = QStringLiteral("现专业技术职称情况");
    QList<ControlDef> boxes{
        codeBox(18, QStringLiteral("A001:C0135:AJ"), seriesLabel, frame),
        codeBox(4, QStringLiteral("A001:C0136:OB"), QStringLiteral("现专业技术职务资格："), frame),
        fieldBox(18, QStringLiteral("A001:C0137:#DATE6#"), QStringLiteral("获得资格时间："), 0, monthHint(),
                 frame),
        fieldBox(19, QStringLiteral("A001:C0138:#DATE6#"), QStringLiteral("职称聘任时间："), 0, monthHint(),
                 frame),
    };
    // Added before the years box rather than at the end, so that C0139 comes between C0138 and
    // C0140 in the tab order.
    if (withPromotion)
        boxes << codeBox(19, QStringLiteral("A001:C0139:AH"), QStringLiteral("晋升方式："), frame);
    boxes << fieldBox(20, QStringLiteral("A001:C0140:#INT#"), QStringLiteral("聘任年限："), 0, {}, frame);
    return boxes;
}

// Parameters cover only the names and the print caption that differ. The same name can play
// another part in the other editor: mnu03 is the print menu of the title editor but the second
// separator of the merit editor, so a menu entry must be found through its MenuDef member and not
// by a fixed name.
MenuDef menus(const QString& secondSeparator, const QString& printMenu, const QString& printItem,
              const QString& printItemCaption)
{
    MenuDef m;
    m.fileMenu = QStringLiteral("mnu01");
    m.fileCaption = QStringLiteral("文件(&F)");
    m.sendItem = QStringLiteral("mnu_SendData");
    m.sendCaption = QStringLiteral("信息上报");
    m.firstSeparator = QStringLiteral("mnu02");
    m.accountItem = QStringLiteral("mnu_SetUserPwd");
    m.accountCaption = QStringLiteral("用户名及口令设置");
    m.secondSeparator = secondSeparator;
    m.exitItem = QStringLiteral("mnu_Exit");
    m.exitCaption = QStringLiteral("退出");
    m.printMenu = printMenu;
    m.printCaption = QStringLiteral("打印(&P)");
    m.printItem = printItem;
    m.printItemCaption = printItemCaption;
    return m;
}

// The person type A001 set here is not the set A001 seen in the tags; they merely have the same
// text. stripLineBreaks keeps its default of false in this editor.
RecordEditorConfig makeTitle()
{
    RecordEditorConfig c;
    c.className = QStringLiteral("Frm_Grb_ZC");
    c.personType = QStringLiteral("A001");
    c.caption = QStringLiteral("职称参评人员信息采集");
    c.unitTable = QStringLiteral("sr_PS_Department");
    c.gridCodeSets = {QStringLiteral("CC")};
    // Goes together with the hint text given to basicPage and with the limit of 17 characters on
    // the C0121 box. A longer accepted length would need all three changed.
    c.certificateLengths = {17};
    // Needed because this editor has boxes bound to A012 and A008. By saveField's contract a
    // missing row is created only for the basic-data set and the sets listed here; a box on any
    // other set would write nothing for a person without a row.
    c.ownRowSets = {QStringLiteral("A012"), QStringLiteral("A008")};
    c.menus = menus(QStringLiteral("mnu04"), QStringLiteral("mnu03"), QStringLiteral("mnu_Print"),
                    QStringLiteral("导出“教师申报评审职称情况一览表”"));

    PageDef basic{QStringLiteral("基本情况信息"), QStringLiteral("Frame1"),
                  basicPage(QStringLiteral("(17位)"))};
    // The locked flag and the side button are set on a local copy, since fieldBox has no
    // parameters for them. The box must be complete before it is appended, because the list stores
    // a copy.
    ControlDef paper = fieldBox(14, QStringLiteral("A008:C0802:"), QStringLiteral("论文信息："), 50);
    paper.locked = true;
    paper.sideButton = QStringLiteral("Command5");
    basic.controls << paper;

    PageDef work{QStringLiteral("工作情况信息"), QStringLiteral("Frame2"),
                 workPage(QStringLiteral("任现职以来完成教育教学情况"))};

    const QString computer = QStringLiteral("计算机应用能力考试");
    const QString language = QStringLiteral("外语考试");
    // Filled in by hand, as no builder makes a combo. Its object name becomes Combo1_10. The merit
    // editor binds the same field, C0127, to code box 12 instead.
    ControlDef combo;
    combo.kind = Kind::Combo;
    combo.index = 10;
    combo.tag = QStringLiteral("A001:C0127:AG");
    combo.label = QStringLiteral("论文评价等级：");
    // The five A012 controls stand side by side, which suits Form_Load: it reopens the rows each
    // time the set id changes from one bound control to the next.
    PageDef results{
        QStringLiteral("业绩情况信息"),
        QStringLiteral("Frame6"),
        {codeBox(12, QStringLiteral("A001:C0126:AF"), QStringLiteral("说课评价等级：")), combo,
         codeBox(13, QStringLiteral("A012:C1201:AY"), QStringLiteral("高级："), computer),
         codeBox(14, QStringLiteral("A012:C1202:AY"), QStringLiteral("中级："), computer),
         fieldBox(16, QStringLiteral("A012:C1203:"), QStringLiteral("语种："), 30, {}, language),
         codeBox(15, QStringLiteral("A012:C1204:AO"), QStringLiteral("级别："), language),
         fieldBox(17, QStringLiteral("A012:C1205:#FLOAT#"), QStringLiteral("成绩："), 4, {}, language)}};
    results.controls << achievementGrids(
        QStringLiteral("任现职以来取得的成果及受奖情况(录3条记录)"),
        QStringLiteral("公开课情况信息(录3条记录)"),
        QStringLiteral("任现职以来发表、出版的主要论文、著作、作品情况信息(录3条记录)"),
        QStringLiteral("报刊或出版社"));

    const QString declared = QStringLiteral("拟申报信息");
    PageDef application{
        QStringLiteral("申报情况信息"),
        QStringLiteral("Frame12"),
        {codeBox(16, QStringLiteral("A001:C0141:AK"), QStringLiteral("拟申报等级："), declared),
         codeBox(17, QStringLiteral("A001:C0142:AJ"), QStringLiteral("拟申报系列(专业)："), declared),
         codeBox(6, QStringLiteral("A001:C0143:AM"), QStringLiteral("拟申报资格："), declared)}};
    application.controls << currentTitleBoxes(QStringLiteral("系列："), true);
    application.controls << appraisalGrid(QStringLiteral("考核时间"));

    // The pages are copied in at this point, so anything appended to the local pages afterwards
    // would be lost. Their order is also the order in which controls() returns their contents.
    c.pages = {basic, work, results, application};
    return c;
}

// Leaves ownRowSets empty: all field and code boxes of this editor are bound to A001, and its
// other sets appear only in grids and memos.
RecordEditorConfig makeMerit()
{
    RecordEditorConfig c;
    c.className = QStringLiteral("Frm_Grb_PY");
    c.personType = QStringLiteral("A002");
    c.caption = QStringLiteral("评优参评人员信息采集");
    c.unitTable = QStringLiteral("sr_Py_Department");
    c.gridCodeSets = {QStringLiteral("CC"), QStringLiteral("AQ")};
    // Either length is accepted here, and the hint passed to basicPage names both. The box limit
    // of 17 already covers the longer one.
    c.certificateLengths = {15, 17};
    c.stripLineBreaks = true;
    c.menus = menus(QStringLiteral("mnu03"), QStringLiteral("mnu111_55"), QStringLiteral("mnu11"),
                    QStringLiteral("导出“教师申报评优情况一览表”"));

    PageDef basic{QStringLiteral("基本情况信息"), QStringLiteral("Frame1"),
                  basicPage(QStringLiteral("(15/17位)"))};
    basic.controls << codeBox(20, QStringLiteral("A001:C0130:ZA"), QStringLiteral("是否农村教师："));

    PageDef work{QStringLiteral("工作情况信息"), QStringLiteral("Frame2"),
                 workPage(QStringLiteral("近五年完成教育教学情况（最多5条）"))};

    PageDef results{QStringLiteral("业绩情况信息"), QStringLiteral("Frame6"),
                    achievementGrids(QStringLiteral("取得的最高级别成果及获奖情况（最多5条）"),
                                     QStringLiteral("最高级别公开课、评优课信息（最多2条）"),
                                     QStringLiteral("获奖、发表的主要论文、著作、作品情况信息（最多5条）"),
                                     QStringLiteral("报刊或评奖单位"))};

    PageDef application{QStringLiteral("申报情况信息"), QStringLiteral("Frame12"),
                        currentTitleBoxes(QStringLiteral("现专业系列："), false)};
    // The save and clear buttons are elements 2 and 3 of CommandA014, whereas CommandA003 uses 0
    // and 1. Code that handles the clicks has to keep to these numbers.
    application.controls << memo(
        QStringLiteral("Text117"), QStringLiteral("A014::"),
        QStringLiteral("课外活动、选修课开设情况(内容要求在200字符之内，包含标点符号)"),
        QStringLiteral("C1401"), 200, QStringLiteral("CommandA014"),
        {{2, QStringLiteral("保存")}, {3, QStringLiteral("清除")}});
    // This tag names its field, C0907, so memoField stays empty. The index -1 marks Command6 as a
    // single button and not an element of an array.
    application.controls << memo(QStringLiteral("Text3"), QStringLiteral("A009:C0907:"),
                                 QStringLiteral("曾获最高荣誉称号（以证书印章为准）"), {}, 0,
                                 QStringLiteral("Command6"), {{-1, QStringLiteral("保存")}});
    // Indexes 6 and 12 are bound differently in the title editor, where 6 is C0143 and 12 is
    // C0126. Code shared by both editors should therefore go by the tag and not by the index.
    application.controls << codeBox(6, QStringLiteral("A001:C0126:AF"), QStringLiteral("说课评价等级："));
    application.controls << codeBox(12, QStringLiteral("A001:C0127:AG"), QStringLiteral("论文评价等级："));
    application.controls << appraisalGrid(QStringLiteral("考核年度"));
    // Command5 is the button array of this grid, with elements 0 to 2 from setGrid; in the title
    // editor the same name belongs to the side button of the paper box.
    ControlDef honours = setGrid(6, QStringLiteral("A013"), QStringLiteral("参评称号"),
                                 QStringLiteral("Command5"), {QStringLiteral("参评称号")});
    application.controls << honours;

    c.pages = {basic, work, results, application};
    return c;
}

} // namespace

// The index must be unique among the field boxes of one editor, because the window looks boxes up
// in Text1 by it. The name stays empty, as objectName() works from the index.
ControlDef fieldBox(int index, const QString& tag, const QString& label, int maxLength, const QString& hint,
                    const QString& frame)
{
    ControlDef c;
    c.kind = Kind::FieldBox;
    c.index = index;
    c.tag = tag;
    c.label = label;
    c.maxLength = maxLength;
    c.hint = hint;
    c.frame = frame;
    return c;
}

// Takes no length limit or hint: the box shows the description of a code, while the field stores
// the code itself. The kind set here is what makes showValue translate the stored code.
ControlDef codeBox(int index, const QString& tag, const QString& label, const QString& frame)
{
    ControlDef c;
    c.kind = Kind::CodeBox;
    c.index = index;
    c.tag = tag;
    c.label = label;
    c.frame = frame;
    return c;
}

ControlDef setGrid(int index, const QString& setId, const QString& caption, const QString& buttonArray,
                   const QStringList& headers)
{
    ControlDef c;
    c.kind = Kind::Grid;
    c.index = index;
    // The empty field part binds the grid to the whole set: A005 becomes A005::, and showValue
    // passes over a tag without a field name.
    c.tag = setId + QStringLiteral("::");
    c.label = caption;
    c.buttonArray = buttonArray;
    // Every set grid uses the same elements: 0 adds, 1 saves and 2 deletes.
    c.buttons = {{0, QStringLiteral("添加")}, {1, QStringLiteral("保存")}, {2, QStringLiteral("删除")}};
    c.headers = headers;
    return c;
}

QString ControlDef::objectName() const
{
    // There is no default branch, so a compiler can warn when a new Kind is not handled. The
    // return after the switch covers a value outside the enumeration.
    switch (kind) {
    case Kind::FieldBox:
        return QStringLiteral("Text1_%1").arg(index);
    case Kind::CodeBox:
        return QStringLiteral("Text2_%1").arg(index);
    case Kind::Combo:
        return QStringLiteral("Combo1_%1").arg(index);
    case Kind::Grid:
        return QStringLiteral("fpSpread_%1").arg(index);
    case Kind::Memo:
        return name;
    }
    return name;
}

const RecordEditorConfig& RecordEditorConfig::title()
{
    // Built on the first call, once even if several threads ask together, and kept until the
    // program ends. PersonRecordStore holds a reference to its configuration and relies on this
    // lifetime.
    static const RecordEditorConfig config = makeTitle();
    return config;
}

const RecordEditorConfig& RecordEditorConfig::merit()
{
    static const RecordEditorConfig config = makeMerit();
    return config;
}

const RecordEditorConfig* RecordEditorConfig::forPersonType(const QString& personType)
{
    // Case is ignored but blanks are not trimmed: a001 finds the title editor, while A001 followed
    // by a space ends in nullptr. The caller must test for null and must not delete the result,
    // which points to a static object.
    if (personType.compare(QLatin1String("A001"), Qt::CaseInsensitive) == 0)
        return &title();
    if (personType.compare(QLatin1String("A002"), Qt::CaseInsensitive) == 0)
        return &merit();
    return nullptr;
}

// Builds a new flat list on each call, page by page; changing the result leaves the configuration
// as it was.
QList<ControlDef> RecordEditorConfig::controls() const
{
    QList<ControlDef> all;
    for (const PageDef& page : pages)
        all << page.controls;
    return all;
}

} // namespace zcps::records
