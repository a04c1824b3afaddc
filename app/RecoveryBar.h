#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QVBoxLayout;

// The line above the window's controls that offers back the unsaved changes a crash left: one row
// for each document, naming its file and when it last changed, with Recover, Discard and Later;
// and the one notice that changes cannot be kept. It hides once it has nothing to say.
class RecoveryBar final : public QFrame {
    Q_OBJECT
public:
    explicit RecoveryBar(QWidget* parent = nullptr);

    struct Row {
        QString text;
        // Names the document for screen readers: "Recover cat.txt".
        QString document;
        std::function<void()> recover;
        std::function<void()> discard;
        std::function<void()> later;
    };
    void SetRows(const std::vector<Row>& rows);
    // An empty text takes the notice away.
    void SetNotice(const QString& text);
    QString Text() const;
    bool Empty() const { return rows_.empty() && notice_.isEmpty(); }
    // Told after the rows or the notice changed, so that what holds the bar shows it or not.
    std::function<void()> Changed;

private:
    void Rebuild();

    std::vector<Row> rows_;
    QString notice_;
    QVBoxLayout* layout_;
};
