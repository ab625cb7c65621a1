#pragma once
// A one-line edit with a drop-down button inside its right edge and an optional picture
// mask. The button, F4 and Alt+Down/Alt+Up ask the owner to open its own dialog through
// OnCustomDlg; the control itself opens nothing.
#include "widgets/PictureMask.h"

#include <QLineEdit>
#include <string>

class QToolButton;

class TComboEditDlg : public QLineEdit {
    Q_OBJECT
public:
    explicit TComboEditDlg(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);

    bool ShowButton() const { return FShowButton; }
    void SetShowButton(bool show);

    // The picture applies only while UsePictureMask is on; text written from code is
    // never checked against it.
    const std::string& PictureMask() const { return FPicture; }
    void SetPictureMask(const std::string& picture);
    bool UsePictureMask() const { return FUsePictureMask; }
    void SetUsePictureMask(bool use);

    QSize sizeHint() const override;

signals:
    // The button was pressed, or F4 (without Alt), Alt+Down or Alt+Up in the field; also
    // while read-only, as whether to open anything then is the owner's decision.
    void OnCustomDlg(TComboEditDlg* sender);
    // The text changed, typed or written from code.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool MaskActive() const { return FUsePictureMask && !FMask.Empty(); }
    void ApplyMask();
    void PlaceButton();
    bool TypeMasked(QKeyEvent* event);

    QToolButton* FButton;
    bool FShowButton = true;
    std::string FPicture;
    TPictureMask FMask;
    bool FUsePictureMask = false;
};
