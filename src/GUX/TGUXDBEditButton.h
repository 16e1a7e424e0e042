#pragma once

#include "GUX/GUXColor.h"
#include "GUX/TGUXTagged.h"

#include <QLineEdit>
#include <QPointer>

#include "GUX/TGUXDataSource.h"
#include "GUX/TGUXImageList.h"

class TGUXGlowButton;

// A data-aware edit with a button at its right end (the address picker's
// postcode and town: the button opens a directory). The button's glyph can
// come from an image list; the transparent look blends the button into the
// edit and lights it light-blue when hot or pressed.
class TGUXDBEditButton : public QLineEdit, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
    Q_PROPERTY(int ImagesIndex READ ImagesIndex WRITE setImagesIndex)
    Q_PROPERTY(bool ButtonTransparent READ ButtonTransparent WRITE setButtonTransparent)
    Q_PROPERTY(QString ButtonHint READ ButtonHint WRITE setButtonHint)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE setButtonWidth)

public:
    enum TButtonStyle { bsButton, bsDropDown };

    explicit TGUXDBEditButton(QWidget* parent = nullptr);

    TGUXDataSource* DataSource() const { return m_dataSource; }
    void setDataSource(TGUXDataSource* source);
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& field);

    TGUXImageList* Images() const { return m_images; }
    void setImages(TGUXImageList* images);
    int ImagesIndex() const { return m_imagesIndex; }
    void setImagesIndex(int index);
    bool ButtonTransparent() const { return m_buttonTransparent; }
    void setButtonTransparent(bool on);
    QString ButtonHint() const;
    void setButtonHint(const QString& hint);
    TButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(TButtonStyle style);
    int ButtonWidth() const { return m_buttonWidth; }
    void setButtonWidth(int width);

    // Applies the glyph and the button colours (as after loading a form).
    void Loaded();

    TGUXGlowButton* button() const { return m_button; }
    // The typed text has not reached the field yet.
    bool modified() const { return m_modified; }

signals:
    // The side button was clicked.
    void ClickBtn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool hasDataSet() const;
    void dataChanged();
    void stateChanged();
    void userEdited();
    void writeField();
    void placeButton();
    void applyGlyph();
    void applyButtonColors();

    QPointer<TGUXDataSource> m_dataSource;
    QString m_dataField;
    QPointer<TGUXImageList> m_images;
    int m_imagesIndex = -1;
    bool m_buttonTransparent = false;
    TButtonStyle m_buttonStyle = bsButton;
    int m_buttonWidth = 18;
    bool m_modified = false;
    bool m_writing = false;
    TGUXGlowButton* m_button;
    // Side button colours saved by the transparent look (0: none saved).
    TColor m_savedColor = 0;
    TColor m_savedBorderColor = 0;
    TColor m_savedHotColor = 0;
    TColor m_savedDownColor = 0;
};
