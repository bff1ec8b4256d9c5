/*
 * Lets the user reduce a picture to a few colours, drop some of them and set two stitch lengths.
 * The palette, the reduced picture and the processing come from CReduceColorBase; the code here
 * turns that palette into the result list m_colors. Removing colours takes the selected rows out
 * of the palette, whitens their pixels and fills m_colors, while OK fills it only if it is still
 * empty. The lengths are millimetres inside the dialog and whole hundredths towards the caller.
 */
#include "dialogs/toothbrush_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "quorith/numbers.h"

namespace {

// Qt keeps override cursors on a stack, so each set needs one restore; tying the pair to a scope
// keeps them balanced on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Puts red in the low byte by name, because an RGBQUAD starts with blue in memory. Red 255, green
// 128, blue 0 gives 0x0080FF.
COLORREF ToColorRef(const RGBQUAD& c) { return (COLORREF)c.rgbRed | (COLORREF)c.rgbGreen << 8 | (COLORREF)c.rgbBlue << 16; }

}  // namespace

CToothBrushDlg::CToothBrushDlg(const CString& path, QWidget* parent) : CReduceColorBase(path, parent)
{
    setWindowTitle(g_DialogText(53064));
    auto* root = new QHBoxLayout(this);

    auto* left = new QGridLayout;
    m_frameSource = new CPictureFrame(this);
    m_frameSource->setObjectName(QStringLiteral("5601"));
    m_frameResult = new CPictureFrame(this);
    m_frameResult->setObjectName(QStringLiteral("5603"));
    auto* sourceLabel = new QLabel(g_DialogText(53032), this);
    sourceLabel->setObjectName(QStringLiteral("5604"));
    auto* resultLabel = new QLabel(g_DialogText(53033), this);
    resultLabel->setObjectName(QStringLiteral("5605"));
    left->addWidget(sourceLabel, 0, 0, Qt::AlignHCenter);
    left->addWidget(resultLabel, 0, 1, Qt::AlignHCenter);
    left->addWidget(m_frameSource, 1, 0);
    left->addWidget(m_frameResult, 1, 1);
    auto* info = BuildInfoBox(5609);
    // The size and print size texts keep their own ids.
    m_labelInfo[1]->setObjectName(QStringLiteral("5611"));
    m_labelInfo[2]->setObjectName(QStringLiteral("5612"));
    left->addWidget(info, 2, 0);
    root->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* options = BuildColorOptions(5618, 5615, 5621);
    // Relies on BuildColorOptions giving its box a QGridLayout; the cast is unchecked, so a
    // different layout there would make the next use undefined.
    auto* og = static_cast<QGridLayout*>(options->layout());
    m_btnRemove = new QPushButton(g_DialogText(53065), options);
    m_btnRemove->setObjectName(QStringLiteral("5617"));
    og->addWidget(m_btnRemove, 2, 2);
    right->addWidget(options, 1);

    auto* density = new QGroupBox(g_DialogText(53066), this);
    auto* dg = new QGridLayout(density);
    // The edit is taken by reference to the pointer, so the call also sets the member. Both
    // lengths share the range 0.1 to 10.0 mm.
    auto lengthRow = [&](int row, const QString& label, int id, CGeneralEdit*& edit) {
        dg->addWidget(new QLabel(label, density), row, 0, Qt::AlignRight);
        edit = new CGeneralEdit(density);
        edit->setObjectName(QString::number(id));
        edit->SetLimits(0.1, 10.0);
        edit->SetPrecision(2);
        edit->SetStep(0.1);
        dg->addWidget(edit, row, 1);
        dg->addWidget(new QLabel(QStringLiteral("mm"), density), row, 2);
    };
    lengthRow(0, g_DialogText(53067), 5619, m_editDensity);
    lengthRow(1, g_DialogText(53068), 5620, m_editLength);
    right->addWidget(density);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(g_DialogText(53006), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    root->addLayout(right);

    m_btnProcess->setEnabled(false);
    m_btnRemove->setEnabled(false);
    connect(m_btnProcess, &QPushButton::clicked, this, [this] { OnProcessImage(); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { OnRemoveColors(); });
    // Text put into the field before m_bReady is set leaves the button disabled.
    connect(m_editColors, &QLineEdit::textChanged, this, [this] {
        if (m_bReady) m_btnProcess->setEnabled(true);
    });
    connect(m_listColors, &QListWidget::itemSelectionChanged, this, [this] { OnColorListChanged(); });
}

// Length comes first and density second, here and in GetParams. Both are plain ints, so the
// compiler will not notice a swap.
void CToothBrushDlg::SetParams(int length, int density)
{
    SetStitchLengthProperty(length);
    SetDensityProperty(density);
}

void CToothBrushDlg::GetParams(int& length, int& density) const
{
    length = StitchLengthProperty();
    density = DensityProperty();
}

// Hundredths do not always survive as doubles: 29 is stored as 0.29, and 0.29 * 100 is
// 28.999999999999996, which a plain cast would turn into 28.
int CToothBrushDlg::StitchLengthProperty() const { return (int)g_FloatToInt(m_dStitchLength * 100); }
void CToothBrushDlg::SetStitchLengthProperty(int length) { m_dStitchLength = length / 100.0; }
int CToothBrushDlg::DensityProperty() const { return (int)g_FloatToInt(m_dDensity * 100); }
void CToothBrushDlg::SetDensityProperty(int density) { m_dDensity = density / 100.0; }

QVariantList CToothBrushDlg::ResultProperty() const
{
    QVariantList out;
    for (POSITION p = m_colors.GetHeadPosition(); p;) out.append((uint)m_colors.GetNext(p));
    return out;
}

void CToothBrushDlg::OnInitDialog()
{
    CReduceColorBase::OnInitDialog();
    // Shown also when the picture could not be read, so OK hands the lengths back as they came.
    m_editDensity->SetValue(m_dDensity);
    m_editLength->SetValue(m_dStitchLength);
    // Done last, so that a change of the colour field during the base's initialisation cannot
    // leave the button enabled.
    m_btnProcess->setEnabled(false);
}

// Both frames get the proportions of the source, so the two pictures line up. The sizes are held
// as doubles to avoid integer division: 300 by 200 gives 1.5. A height of 0 gives a square.
void CToothBrushDlg::ShowPictures()
{
    const double w = m_imgSource.getWidth(), h = m_imgSource.getHeight();
    const double ratio = h > 0 ? w / h : 1.0;
    m_frameSource->SetPicture(m_imgSource.ToImage(), ratio);
    m_frameResult->SetPicture(m_imgReduced.ToImage(), ratio);
}

void CToothBrushDlg::OnColorListChanged() { m_btnRemove->setEnabled(!SelectedRows().empty()); }

// Rows are indices into the palette as it was before the call, so everything is done in one pass:
// rows 1 and 3 of five keep 0, 2 and 4. The set makes duplicates count once, and rows outside the
// palette match nothing. m_nColors drops by one for each colour really removed. removed may be
// null and is appended to, not cleared.
void CToothBrushDlg::RemovePaletteRows(const std::vector<int>& rows, std::vector<RGBQUAD>* removed)
{
    const std::set<int> gone(rows.begin(), rows.end());
    std::vector<COLOR_COUNT> kept;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        if (gone.count((int)i)) {
            if (removed) removed->push_back(m_palette[i].color);
            --m_nColors;
        } else {
            kept.push_back(m_palette[i]);
        }
    }
    m_palette = kept;
}

void CToothBrushDlg::FillResultFromPalette()
{
    m_colors.RemoveAll();
    // The smaller of the two counts applies, so a colour count above the palette size cannot read
    // past its end.
    const int n = std::min(m_nColors, (int)m_palette.size());
    for (int i = 0; i < n; ++i) m_colors.AddTail(ToColorRef(m_palette[(size_t)i].color));
}

void CToothBrushDlg::OnRemoveColors()
{
    WaitCursor wait;
    std::vector<RGBQUAD> removed;
    // The selection has to be read before FillColorList rebuilds the list.
    RemovePaletteRows(SelectedRows(), &removed);
    FillColorList();
    if (m_imgReduced.isValid() && !removed.empty()) {
        const unsigned w = m_imgReduced.getWidth(), h = m_imgReduced.getHeight();
        for (unsigned y = 0; y < h; ++y) {
            for (unsigned x = 0; x < w; ++x) {
                RGBQUAD c{};
                m_imgReduced.getPixelColor(x, y, &c);
                // Pixels are matched by colour against each removed entry. This works because
                // SmoothReduced does nothing in this class, so pixels keep the exact palette
                // colours; blended ones would not match and would stay.
                if (std::any_of(removed.begin(), removed.end(), [&](const RGBQUAD& r) { return g_SameColor(r, c); })) {
                    RGBQUAD white{255, 255, 255, 0};
                    m_imgReduced.setPixelColor(x, y, &white);
                }
            }
        }
    }
    // The field shows the count held to its limits; the palette keeps its own count.
    int shown = m_nColors;
    m_editColors->SetIntValue(shown);
    ShowPictures();
    // Must follow the update of the colour field, whose textChanged signal enables this button.
    m_btnProcess->setEnabled(false);
    FillResultFromPalette();
}

// A filled m_colors means a removal has already made the result, so rows still selected are
// ignored. Otherwise they are dropped now: five colours with two selected give three. No removed
// list is needed, as the preview is not repainted.
void CToothBrushDlg::OnOK()
{
    m_dDensity = m_editDensity->GetValue();
    m_dStitchLength = m_editLength->GetValue();
    if (!m_colors.IsEmpty()) return;
    RemovePaletteRows(SelectedRows(), nullptr);
    FillResultFromPalette();
}

void CToothBrushDlg::accept()
{
    // The lengths and result colours have to be ready before the base ends the dialog.
    OnOK();
    CReduceColorBase::accept();
}

void g_RegisterToothBrushDialog()
{
    CDialogSeam::RegisterDialog("CToothBrushDlg", [](QWidget* parent) { return new CToothBrushDlg(CString(), parent); });
}
