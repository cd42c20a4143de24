#pragma once
// Edge alignment of child controls: top and bottom bars take their height across the
// remaining width, left and right ones their width down the remaining height, and the
// client control takes what is left. Controls not aligned keep the place they were given.
#include <QLayout>

namespace ui {

enum class Align { None, Top, Bottom, Left, Right, Client };

class AlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit AlignLayout(QWidget* parent = nullptr);
    ~AlignLayout() override;

    // The widget's current size is its design size (height for top/bottom, width for left/right).
    void addAligned(QWidget* w, Align a);
    void setDesignSize(QWidget* w, const QSize& s);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;

private:
    struct Entry {
        QLayoutItem* item;
        Align align;
        QSize design;
    };
    QList<Entry> items_;
};

// Aligns w inside its parent, giving the parent an AlignLayout when it has no layout yet.
void setAlign(QWidget* w, Align a);

}  // namespace ui
