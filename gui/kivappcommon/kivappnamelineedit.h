#pragma once

#include <QImage>
#include <QTextEdit>

namespace TavrimelApp {

// An in-place editor for a device or scene name: shows an edit icon when idle, grows with its
// text and keeps what the user types to the interface language's longest name.
class KivAppNameLineEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit KivAppNameLineEdit(int widthLimit, QWidget *parent = nullptr);

    void setName(const QString &name);
    QString name() const;
    bool isEditing() const;
    int maxLength() const;
    void updateDisplay();

signals:
    void editingFinished();

public slots:
    void onTextChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QImage m_editIcon;
    bool m_editing = false;
    int m_maxLength;
    int m_widthLimit;
    QString m_name;
};

} // namespace TavrimelApp
