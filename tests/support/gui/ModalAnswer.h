#pragma once
// Answers the next modal dialog that opens, from inside its event loop, so
// a test can run code that calls exec() without blocking. The answer runs
// once; a dialog that does not open within the time-out fails the test.
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QDialog;
class QWidget;

namespace tqtest {

struct ModalAnswerState {
    bool answered = false;
    QString dialogClass;
};

class ModalAnswer {
public:
    static constexpr int kDefaultWaitMs = 3000;

    // Runs action on the next modal dialog (one that is not open yet).
    static std::shared_ptr<ModalAnswerState> Then(std::function<void(QDialog*)> action,
                                                  int waitMs = kDefaultWaitMs);
    // Clicks the visible button whose text is text.
    static std::shared_ptr<ModalAnswerState> ClickButton(const QString& text,
                                                         int waitMs = kDefaultWaitMs);
    // Sends a key press and release to the dialog.
    static std::shared_ptr<ModalAnswerState> PressKey(int key, int waitMs = kDefaultWaitMs);
};

// The visible push or tool button of w whose text is text (null if none).
QAbstractButton* FindButton(QWidget* w, const QString& text);

} // namespace tqtest
