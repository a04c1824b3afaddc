#pragma once

#include <QPlainTextEdit>

// The popup editor. It never wraps, and it draws each formatting code as a small labelled
// badge (B bold, K colour, U underline) in its own colour, since a plain editor would show all
// three as the same empty box. Each code stays one character for the caret. Text typed or
// pasted from outside the code page arrives as "?", so the editor shows what will be saved.
class PopupEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PopupEditor(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};
