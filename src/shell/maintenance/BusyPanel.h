#pragma once

#include <QFrame>

class QLabel;
class QMovie;

namespace zcps::shell {

// The panel shown over a maintenance dialog's input while a job runs: the copy animation of the
// program folder and two captions. A missing animation leaves the picture empty; the job goes on.
class BusyPanel : public QFrame
{
    Q_OBJECT
public:
    // Lies over input while shown; input comes to the front again when the job ends.
    BusyPanel(const QString& caption, QWidget* input, QWidget* parent);

    // Shows the panel over its siblings and lets it paint before the job blocks.
    void start();
    void stop();

private:
    QWidget* m_input = nullptr;
    QLabel* m_animation = nullptr;
    QMovie* m_movie = nullptr;
};

} // namespace zcps::shell
