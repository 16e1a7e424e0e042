#pragma once

#include "GUX/GUXColor.h"
#include "GUX/TGUXTagged.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>

class QLabel;
#include "GUX/TGUXImageList.h"

// The white header band of the dialogs: a 48-pixel image on the left and a
// bold headline with a normal line of text below it.
class TGUXInfoPanel : public QFrame, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(QString Headline READ Headline WRITE setHeadline)
    Q_PROPERTY(QString Headtext READ Headtext WRITE setHeadtext)
    Q_PROPERTY(int HeaderImageIndex READ HeaderImageIndex WRITE setHeaderImageIndex)
    Q_PROPERTY(int HeaderHeight READ HeaderHeight WRITE setHeaderHeight)

public:
    explicit TGUXInfoPanel(QWidget* parent = nullptr);

    static QString displayMarkup(const QString& caption);
    QString Headline() const { return m_headline; }
    void setHeadline(const QString& text);
    QString Headtext() const { return m_headtext; }
    void setHeadtext(const QString& text);
    // The rich text the header shows. The headline is the form's own markup
    // (a coloured welcome line, for example); the head text carries data such as
    // project names and always appears literally.
    QString Caption() const { return m_caption; }

    int HeaderHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height) { m_headerHeight = height; }
    int CaptionHeight() const { return m_captionHeight; }

    TGUXImageList* HeaderImageCollection() const { return m_collection; }
    void setHeaderImageCollection(TGUXImageList* images);
    TGUXImageList* HeaderImages() const { return m_images; }
    void setHeaderImages(TGUXImageList* images);
    int HeaderImageIndex() const { return m_imageIndex; }
    void setHeaderImageIndex(int index);
    QPixmap HeaderPicture() const;
    void setHeaderPicture(const QPixmap& picture);
    // What the image box shows now.
    QPixmap shownImage() const;

    QSize sizeHint() const override;
    // Wide enough for the whole caption: a narrow dialog grows rather than cut its title.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateHeaderImage();
    void setCaptionHeight(int height);
    void layoutParts();

    QString m_headline;
    QString m_headtext;
    QString m_caption;
    QPointer<TGUXImageList> m_collection;
    QPointer<TGUXImageList> m_images;
    int m_imageIndex = -1;
    bool m_imageChanged = false;
    QPixmap m_buffer;
    int m_headerHeight = 60;
    int m_captionHeight = 60;
    QLabel* m_imageBox;
    QLabel* m_captionLabel;
};
