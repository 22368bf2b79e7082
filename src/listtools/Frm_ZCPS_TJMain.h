#pragma once

#include "listtools/StatisticsArea.h"

#include <optional>
#include <QDialog>
#include <QStyle>
#include <vector>

class QAction;
class QFrame;
class QMenuBar;
class QProgressBar;
class QToolBar;

namespace zcps {
class Session;
}
namespace zcps::report {
class ReportSheetView;
class ReportWorkbook;
} // namespace zcps::report

namespace zcps::listtools {

// The statistics window: one of the three statistics tables of the title evaluation on its
// template, counted for a unit's subtree, saved and loaded per table and unit, printed and
// exported. Each opening starts with the table chooser.
class Frm_ZCPS_TJMain : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_ZCPS_TJMain(Session& session, QWidget* parent = nullptr);
    ~Frm_ZCPS_TJMain() override;

    // Written by the table chooser.
    QString TableID;
    QString TableDes;
    QString PersType = QStringLiteral("A001");

    // The chooser, and with a choice the table's template, data area and (when one is chosen) unit.
    void Form_Activate();
    // A toolbar button or menu item by its key ("Open", "Refresh", "Save", "Exit", "Set", "Total",
    // "Output", "Print", "Preview"), under the window's error trap.
    void Toolbar1_ButtonClick(const QString& key);

    [[nodiscard]] bool activated() const { return m_activated; }
    [[nodiscard]] const QString& unitCode() const { return m_unitCode; }
    [[nodiscard]] const QString& unitName() const { return m_unitName; }
    [[nodiscard]] const std::optional<StatisticsArea>& area() const { return m_area; }

    QMenuBar* menuBar = nullptr;
    QFrame* CoolBar1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QProgressBar* PBar = nullptr;
    QFrame* Pic = nullptr;
    report::ReportSheetView* Cell1 = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void addToolButton(const QString& key, QStyle::StandardPixmap picture, const QString& tip);
    template <typename Action> void trap(Action&& action);
    void act(const QString& key);

    [[nodiscard]] bool hasTable() const;
    [[nodiscard]] QString tableCaption() const;
    void showCaption();
    // Opens the current table's template; false (and an empty sheet) when it cannot be opened.
    bool openTemplate();
    void applyViewToggles();
    // Zeros of the data area blank or shown, as the zero toggle's tick says.
    void applyZeroDisplay();
    void queueActivation();
    [[nodiscard]] const StatisticsArea& requireArea() const;
    [[nodiscard]] bool requireUnit() const;

    void chooseUnit();
    void FillUnitNamePlaceholder();
    void LoadReportData();
    void ComputeReport();
    void SaveReportData();
    void exportExcel();

    Session& m_session;
    QString m_unitCode;
    QString m_unitName;
    std::optional<StatisticsArea> m_area;
    int m_templateResult = 0; // the last template opening: negative when it failed
    bool m_activated = false;
    // Set when the user came back from outside the program: the next activation shows the chooser
    // again. Our own boxes and the chooser closing never do, so a window left without a table
    // closes without being asked again.
    bool m_cameBack = true;
    bool m_activationQueued = false;
    bool m_shown = false;
    QAction* m_zeroToggle = nullptr;
    using ShowOperation = void (*)(report::ReportWorkbook&, int on);
    std::vector<std::pair<QAction*, ShowOperation>> m_viewToggles;
};

} // namespace zcps::listtools
