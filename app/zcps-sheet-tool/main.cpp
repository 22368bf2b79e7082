/*
 * Shows a single Form1_test window and runs the event loop until it ends.
 */
#include "sheets/Form1_test.h"
#include "ui/Application.h"
#include "ui/Ui.h"

int main(int argc, char** argv)
{
    zcps::ui::Application app(argc, argv);
    zcps::ui::setDefaultTitle(QStringLiteral("教师职称评审系统"));
    zcps::sheets::Form1_test window;
    window.show();
    return app.exec();
}
