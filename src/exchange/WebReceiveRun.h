#pragma once

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

class QToolBar;
class QWidget;

namespace zcps {
class Session;
}
namespace zcps::db {
class Connection;
}

namespace zcps::exchange {

class ExchangeDatabase;
class Frm_ReceiveBS_Receive;
class Frm_ReceiveBS_SelUnit;
class Frm_ReceiveBS_Welcome;

// One run of the web-side receive wizard, from the opening of its first page to a "Cancel" (or a
// page closed by its window button): it owns the web-side file's connection and the later pages,
// and ends itself with all of them, so every run starts on fresh pages.
//
// The first page is shown modally by its opener, which releases it when its modal loop ends:
// that happens as soon as "Next" hides it. Going back later shows a new first page, without a
// modal loop, made from what the first one held.
class WebReceiveRun : public QObject
{
    Q_OBJECT
public:
    explicit WebReceiveRun(Session& session);
    ~WebReceiveRun() override;

    [[nodiscard]] Session& session() { return m_session; }

    // The web-side file (the receive's source connection): closes the one open before, then opens
    // `path`; DbError when it cannot be opened.
    db::Connection& openSource(const QString& path);
    void closeSource();
    // nullptr while no file is open.
    [[nodiscard]] db::Connection* source();
    [[nodiscard]] QString sourcePath() const;

    // What the first page holds, kept for a first page made again.
    struct WelcomeState
    {
        QString path;
        int typeIndex = 0;
        QString info;
    };
    void attachWelcome(Frm_ReceiveBS_Welcome* page);
    void welcomeDestroyed(Frm_ReceiveBS_Welcome* page);

    // The moves between the pages; each shows its target page.
    void showSelUnit(const WelcomeState& state, const QString& persType, const QString& relationTable);
    void showWelcome();
    void backToSelUnit();
    void showReceive(const QString& persType);
    // Ends the run: closes the file and every page.
    void cancel();

    [[nodiscard]] Frm_ReceiveBS_Welcome* welcome() const;
    [[nodiscard]] Frm_ReceiveBS_SelUnit* selUnit() const { return m_selUnit.get(); }
    [[nodiscard]] Frm_ReceiveBS_Receive* receivePage() const { return m_receive.get(); }

private:
    Session& m_session;
    std::unique_ptr<ExchangeDatabase> m_source;
    QPointer<Frm_ReceiveBS_Welcome> m_welcome;
    bool m_ownsWelcome = false;
    WelcomeState m_welcomeState;
    std::unique_ptr<Frm_ReceiveBS_SelUnit> m_selUnit;
    std::unique_ptr<Frm_ReceiveBS_Receive> m_receive;
    bool m_ending = false;
};

// A toolbar of text buttons told apart by their keys; each button is named bar name + "_" + key.
QToolBar* makeKeyedToolbar(QWidget* parent, const char* name,
                           const std::vector<std::pair<QString, QString>>& keysAndCaptions,
                           const std::function<void(const QString&)>& click);

} // namespace zcps::exchange
