// An editor window's toolbar: command buttons and separators in one row that
// wraps onto further rows wherever the window is narrower than the row, so
// that every button stays in sight. A bar that kept to one row hid its last
// tools (the reconnaissance photo, the light) behind a » on the planner,
// whose window is only as wide as its map.
//
// Offers: buttons made from actions (the action carries the picture, the
// tip, the checked and enabled states), separators, the height the bar needs
// at a width. Does not offer: moving or floating the bar, text beside the
// pictures.
#pragma once

#include <QWidget>

#include <vector>

class QAction;
class QIcon;
class QToolButton;

class CEditorToolbar : public QWidget {
public:
    explicit CEditorToolbar(QWidget* pParent, int nIconSize);

    // A checkable button for a new action, which names it by its text.
    QAction* AddButton(const QIcon& icon, const QString& text);
    void AddSeparator();
    // The button that shows the action; null for an action not on the bar.
    QToolButton* ButtonFor(const QAction* pAction) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override;
    // All the items in one row.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the items out left to right, starting a row where the next item
    // would cross the width; where each one goes (when asked) and the height
    // the rows take.
    int Arrange(int nWidth, std::vector<QRect>* pPlaces) const;
    int Margin() const;

    int m_nIconSize;
    std::vector<QWidget*> m_items;
};
