/*
 * Polls for a newly opened modal dialog with a timer, which keeps firing inside the nested event
 * loop of exec(), and runs an action on it there. Then holds the polling; the other two entry
 * points only hand it an action. It returns at once, so it must be called before the code that
 * opens the dialog, and the shared state it returns is filled in later.
 */
#include "support/gui/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace tqtest {

QAbstractButton* FindButton(QWidget* w, const QString& text)
{
    const auto buttons = w->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->isVisible() && b->text() == text)
            return b;
    }
    return nullptr;
}

std::shared_ptr<ModalAnswerState> ModalAnswer::Then(std::function<void(QDialog*)> action, int waitMs)
{
    auto state = std::make_shared<ModalAnswerState>();
    // A dialog already open here must not be taken for the next one. The QPointer turns null if
    // that dialog is deleted, so a new one at the same address still counts.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer();
    auto* clock = new QElapsedTimer();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [=]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog != before && dialog->isVisible()) {
            // Stopped before the action, which may run an event loop of its own where another tick
            // would answer again.
            poll->stop();
            state->answered = true;
            state->dialogClass = dialog->metaObject()->className();
            action(dialog);
        } else if (clock->elapsed() > waitMs) {
            poll->stop();
            ADD_FAILURE() << "no modal dialog opened within " << waitMs << " ms";
        } else {
            return;
        }
        delete clock;
        poll->deleteLater();
    });
    poll->start();
    return state;
}

std::shared_ptr<ModalAnswerState> ModalAnswer::ClickButton(const QString& text, int waitMs)
{
    return Then(
        [text](QDialog* dialog) {
            QAbstractButton* b = FindButton(dialog, text);
            if (!b) {
                ADD_FAILURE() << "the dialog has no visible button \"" << text.toStdString() << "\"";
                // Lets the exec() under test return, so the test goes on after the failure.
                dialog->reject();
                return;
            }
            b->click();
        },
        waitMs);
}

std::shared_ptr<ModalAnswerState> ModalAnswer::PressKey(int key, int waitMs)
{
    return Then([key](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key(key)); }, waitMs);
}

} // namespace tqtest
