// A label that paints its own caption: black, left-aligned and vertically centred on one line,
// over the button-face colour, without a border. It takes no focus and handles no input. Being a
// QLabel, it is what screen readers take it for: static text, and the label of its buddy.
#ifndef VANTREL_APP_QT_CAPTION_LABEL_H_
#define VANTREL_APP_QT_CAPTION_LABEL_H_

#include <QLabel>
#include <QString>

namespace vantrel {

class CaptionLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantrel

#endif  // VANTREL_APP_QT_CAPTION_LABEL_H_
