#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class ColorGrid99;

// "More colours…": a window beside the editor with all hundred colours. It inserts a code of
// the chosen text colour, or of both colours, and stays open for the next one.
class MoreColoursDialog final : public QDialog {
    Q_OBJECT
public:
    explicit MoreColoursDialog(QWidget* parent = nullptr);

    ColorGrid99* Grid;
    QPushButton* InsertForeground;
    QPushButton* InsertBoth;
    QPushButton* CloseButton;

signals:
    void InsertRequested(int foreground, int background, bool withBackground);

private:
    void DescribeChoice();

    QLabel* choice_;
};
