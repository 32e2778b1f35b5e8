#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// The image of a logo: a small picture of it with its kind and size, and "Choose file…",
// which reads an SVG, PNG or JPEG file into the design. changed() fires only for a file
// chosen, not for setValue().
class TImageField : public QWidget
{
    Q_OBJECT

public:
    explicit TImageField(QWidget *parent = nullptr);

    // The image as the design keeps it: base64 of the file's bytes.
    QString value() const { return m_data; }
    void setValue(const QString &data);
    // Takes the file as the user's choice. On failure says why in *error (naming the file)
    // and changes nothing.
    bool takeFile(const QString &path, QString *error);
    QToolButton *chooseButton() const { return m_choose; }

signals:
    void changed();

private:
    void chooseFile();
    void showImage();

    QString m_data;
    QLabel *m_picture = nullptr;
    QLabel *m_text = nullptr;
    QToolButton *m_choose = nullptr;
};
