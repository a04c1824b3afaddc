#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

// A line above the preview that says what the last preview or export could not show. It never
// takes the keyboard, so keys typed after a Show still go where the user was typing; it stays
// until the next Show says otherwise or the user closes it.
class PreviewNotice final : public QFrame {
    Q_OBJECT
public:
    explicit PreviewNotice(QWidget* parent = nullptr);

    // An empty text hides the line.
    void Say(const QString& text);
    // Says the text with a way out: a button that does what the caption says, and Dismiss.
    void Offer(const QString& text, const QString& action);
    QString Text() const;

    QLabel* Message;
    QPushButton* ActionButton;
    QPushButton* DismissButton;
    QToolButton* CloseButton;

signals:
    void ActionRequested();
};
