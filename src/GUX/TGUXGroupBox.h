/*
 * Declares a widget that paints a framed box under a header band, with each look and fold setting
 * held in a plain field behind a getter and setter pair. Caption, Expanded, ExpandedBox and
 * ExpandedHeight are also Qt properties, so they can be read and written by name through the
 * meta-object system, while the other settings are reachable only through the C++ accessors. The
 * setters written inline in the class only store their value and ask for no repaint or relayout.
 * The mouse and paint event overrides, together with the protected virtual DoExpand, are the
 * points where a subclass can change how the box reacts and folds.
 */
#pragma once

#include "GUX/GUXColor.h"
#include "GUX/TGUXTagged.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "GUX/TGUXImageList.h"

// The framed section with a painted header band: flat, gradient or slim
// separator style, bold caption, optional icon and an expand button that
// folds the box to its header. Children with a "Tag" property above 0 are
// stretched to the box's width on resize (DoAnchors).
class TGUXGroupBox : public QWidget, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Expanded READ Expanded WRITE setExpanded)
    Q_PROPERTY(bool ExpandedBox READ ExpandedBox WRITE setExpandedBox)
    Q_PROPERTY(int ExpandedHeight READ ExpandedHeight WRITE setExpandedHeight)

public:
    // BorderStyle is read and written as a plain int, and these are its two named values;
    // m_borderStyle starts at bsSingle.
    enum TBorderStyle { bsNone = 0, bsSingle = 1 };

    explicit TGUXGroupBox(QWidget* parent = nullptr);
    explicit TGUXGroupBox(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    TColor FrameColor() const { return m_frameColor; }
    void setFrameColor(TColor color);
    TColor HeaderColorFrom() const { return m_headerColorFrom; }
    void setHeaderColorFrom(TColor color);
    TColor HeaderColorTo() const { return m_headerColorTo; }
    void setHeaderColorTo(TColor color);
    TColor HeaderColor() const { return m_headerColor; }
    void setHeaderColor(TColor color);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TColor SeparatorColor() const { return m_separatorColor; }
    void setSeparatorColor(TColor color);
    bool Horizontal() const { return m_horizontal; }
    void setHorizontal(bool on);
    bool HeaderGradient() const { return m_headerGradient; }
    void setHeaderGradient(bool on);
    bool HeaderFlat() const { return m_headerFlat; }
    void setHeaderFlat(bool on);
    bool HeaderFontBold() const { return m_headerFontBold; }
    void setHeaderFontBold(bool bold);
    bool DefaultHeaderFont() const { return m_defaultHeaderFont; }
    void setDefaultHeaderFont(bool on);
    QFont HeaderFont() const { return m_headerFont; }
    void setHeaderFont(const QFont& font);
    int HeaderPadding() const { return m_headerPadding; }
    void setHeaderPadding(int padding);
    bool Separator() const { return m_separator; }
    void setSeparator(bool on);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);

    // Returns null once the list has been destroyed, because the field is a QPointer and not a raw
    // pointer.
    TGUXImageList* Images() const { return m_images; }
    void setImages(TGUXImageList* images);
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);

    bool ExpandedBox() const { return m_expandedBox; }
    void setExpandedBox(bool on);
    bool Expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    int ExpandedHeight() const { return m_expandedHeight; }
    // Only stores the height: no resize, relayout or repaint is requested here.
    void setExpandedHeight(int height) { m_expandedHeight = height; }
    TGUXImageList* ExpandImages() const { return m_expandImages; }
    void setExpandImages(TGUXImageList* images);
    // Both expand indices start at -1, which TGUXImageList never treats as valid, so asking a list
    // for it gives an empty icon or pixmap.
    int ExpandImageIndexButtonUp() const { return m_expandIndexUp; }
    void setExpandImageIndexButtonUp(int index);
    int ExpandImagesIndexButtoDown() const { return m_expandIndexDown; }
    void setExpandImagesIndexButtoDown(int index);
    bool ExpandOnHeaderClick() const { return m_expandOnHeaderClick; }
    // Stored only; the argument-free buttonRect() reads this flag on every call, so the next hit
    // test already uses the new value.
    void setExpandOnHeaderClick(bool on) { m_expandOnHeaderClick = on; }
    bool DoAnchors() const { return m_doAnchors; }
    // Stored only; no re-anchoring of the children happens at this point.
    void setDoAnchors(bool on) { m_doAnchors = on; }

    // Height of the header band for the current font and style.
    int headerHeight() const;
    // Area that toggles the box; the hover area is always the small button.
    QRect buttonRect(bool wholeHeader) const;
    // Picks the whole header or only the small button depending on ExpandOnHeaderClick, read at
    // the moment of the call.
    QRect buttonRect() const { return buttonRect(m_expandOnHeaderClick); }
    bool isHovered() const { return m_hover; }
    // Name of the bitmap the expand button shows now.
    QString expandBitmapName() const;

    // A gradient over `band` through the colours; at least two are needed.
    static void DrawGradient(QPainter& painter, const QList<QColor>& colors, const QRect& band, bool horizontal);

signals:
    // After each fold or unfold.
    void OnExpand();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Protected and virtual, so a subclass can override the fold step.
    virtual void DoExpand();

private:
    QFont headerPaintFont();
    int textHeight(const QFont& font) const;
    int iconOffset() const;
    void takeStyleColors();
    void drawSeparatorHeader(QPainter& painter, int textHeight, int textWidth, int iconOffset);
    void drawExpandButton(QPainter& painter);
    void drawCaption(QPainter& painter, int left, int top);
    void drawIcon(QPainter& painter, int top);
    void applyExpanded(bool expanded);
    void updateClientMargins();
    void setHover(bool hover);
    void anchorChildren();

    QString m_caption;
    TColor m_frameColor = 0xCDCDCD;
    TColor m_headerColorFrom = clWhite;
    TColor m_headerColorTo = 0xD2D2D2;
    TColor m_headerColor = 0xCDCDCD;
    TColor m_color = clBtnFace;
    TColor m_separatorColor = 0xE6E6E6;
    TColor m_fontColor = clWindowText;
    bool m_horizontal = false;
    bool m_headerGradient = false;
    bool m_headerFlat = false;
    bool m_headerFontBold = true;
    bool m_defaultHeaderFont = true;
    QFont m_headerFont;
    int m_headerPadding = 0;
    bool m_separator = false;
    int m_borderStyle = bsSingle;
    bool m_ctl3D = true;
    // Deleting the image list elsewhere leaves this field null instead of dangling, so each use
    // has to check it first.
    QPointer<TGUXImageList> m_images;
    int m_imageIndex = -1;
    bool m_expandedBox = false;
    bool m_expanded = true;
    int m_expandedHeight = 0;
    QPointer<TGUXImageList> m_expandImages;
    int m_expandIndexUp = -1;
    int m_expandIndexDown = -1;
    bool m_expandOnHeaderClick = false;
    bool m_doAnchors = true;

    int m_heightBeforeFold = 0;
    int m_savedMinHeight = 0;
    // Starts at QWIDGETSIZE_MAX, the value Qt uses for no maximum height, the same as on a freshly
    // made QWidget.
    int m_savedMaxHeight = QWIDGETSIZE_MAX;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_painted = false;
    bool m_styleColorsTaken = false;
    int m_innerBorder = 0;
};
