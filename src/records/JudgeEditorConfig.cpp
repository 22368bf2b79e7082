/*
 * Builds the fixed description of one editor window and shares it. makeConfig fills a
 * RecordEditorConfig with two pages, one of single boxes bound to set A001 and one holding the
 * grid of set A011. judgeEditorConfig runs it on the first call and then returns the same object.
 */
#include "records/JudgeEditorConfig.h"

namespace zcps::records {

namespace {

RecordEditorConfig makeConfig()
{
    RecordEditorConfig c;
    c.className = QStringLiteral("Frm_Hzb_Syndic");
    // The type ends the judge's table names: set A001 is stored in A001A003, the table
    // JudgeEditorExitCheck queries.
    c.personType = QStringLiteral("A003");
    c.caption = QStringLiteral("评委信息");
    c.unitTable = QStringLiteral("sr_Py_Department");

    ControlDef unit = fieldBox(21, QStringLiteral("A001:B0110:UN"), QStringLiteral("单位名称："), 30);
    // Set before the list below is built, because the list takes a copy of unit.
    unit.locked = true;
    PageDef basic{QStringLiteral("基本情况信息"), QStringLiteral("Frame1"), {}};
    // Field boxes and code boxes are numbered separately: 0 is both the region code box and the
    // name field box, so a number identifies a box only together with its kind. Code boxes run
    // from 0 to 7 in list order, while field box numbers jump.
    basic.controls = {
        unit,
        codeBox(0, QStringLiteral("A001:C0101:AB"), QStringLiteral("地区：")),
        fieldBox(0, QStringLiteral("A001:A0101:"), QStringLiteral("姓名："), 30),
        codeBox(1, QStringLiteral("A001:A0107:AX"), QStringLiteral("性别：")),
        codeBox(2, QStringLiteral("A001:A0121:AE"), QStringLiteral("民族：")),
        fieldBox(1, QStringLiteral("A001:A0111:#DATE#"), QStringLiteral("出生日期："), 10, dateHint()),
        fieldBox(10, QStringLiteral("A001:C0118:#INT#"), QStringLiteral("教龄："), 2),
        codeBox(3, QStringLiteral("A001:C0148:BF"), QStringLiteral("健康状况：")),
        fieldBox(7, QStringLiteral("A001:C0115:#DATE6#"), QStringLiteral("最高学历毕业时间："), 7,
                 monthHint()),
        fieldBox(9, QStringLiteral("A001:C0117:"), QStringLiteral("最高学历毕业院校："), 40),
        codeBox(4, QStringLiteral("A001:C0135:AJ"), QStringLiteral("现专业系列：")),
        codeBox(5, QStringLiteral("A001:A0164:AC"), QStringLiteral("现从事专业：")),
        fieldBox(11, QStringLiteral("A001:C0125:#INT#"), QStringLiteral("从事本专业年限："), 7),
        codeBox(6, QStringLiteral("A001:C0136:OB"), QStringLiteral("现专业技术职务资格：")),
        fieldBox(4, QStringLiteral("A001:C0137:#DATE6#"), QStringLiteral("获得资格时间："), 7, monthHint()),
        fieldBox(5, QStringLiteral("A001:C0133:"), QStringLiteral("评委宅电："), 20),
        fieldBox(6, QStringLiteral("A001:C0134:"), QStringLiteral("评委手机："), 20),
        fieldBox(2, QStringLiteral("A001:C0131:"), QStringLiteral("地市级以上荣誉称号名称："), 100),
        fieldBox(8, QStringLiteral("A001:C0132:#DATE6#"), QStringLiteral("地市级以上荣誉称号取得时间："), 7,
                 monthHint()),
        codeBox(7, QStringLiteral("A001:C0122:AD"), QStringLiteral("现任行政职务：")),
    };

    // In the frame Frame3 "工作情况信息".
    const ControlDef grid =
        setGrid(0, QStringLiteral("A011"), QStringLiteral("工作情况信息"), QStringLiteral("CommandA011"),
                {QStringLiteral("年度"), QStringLiteral("工作情况"), QStringLiteral("受限情况")});
    PageDef work{QStringLiteral("工作情况信息"), QStringLiteral("Frame2"), {grid}};

    c.pages = {basic, work};
    return c;
}

} // namespace

const RecordEditorConfig& judgeEditorConfig()
{
    // A function-local static is built once, even with concurrent first calls, and lives until the
    // program ends, so callers may keep the reference.
    static const RecordEditorConfig config = makeConfig();
    return config;
}

} // namespace zcps::records
