// The object property sheet with a real design view: Apply onto the selection, the stored reads
// after OK, Save into the template, and the vector parameters command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "app/nrvembdoc.h"
#include "controls/general_edit.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/property_sheet.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "panels/panel_mechanics.h"
#include "params/param_archives.h"
#include "primitives/fill_type_selected.h"
#include "primitives/nrvprimitive.h"
#include "view/nrvembview.h"

namespace fs = std::filesystem;

namespace {

// Makes the one QApplication that the tests share; later calls find the instance and do nothing.
// argc and argv are static because Qt keeps referring to them for as long as the application
// lives.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Frame services with a command registry of their own and a view the test can swap. Setting view
// to null gives the sheet a program without an active design view.
class SheetFrame : public CFrameServices {
public:
    CCommandRegistry reg;
    CNrvEmbView* view = nullptr;
    CCommandRegistry* GetCommands() override { return &reg; }
    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return doc ? doc->GetStyle() : nullptr; }
    CNrvEmbView* GetActiveEmbView() override { return view; }
};

// A satin object that copies itself whole for the undo steps.
class SatinObject : public CNrvPrimitive {
public:
    explicit SatinObject(CNrvStyle* s) : CNrvPrimitive(s, 10, PRIM_KIND_EMBROIDERY) {}
    // Left empty because the tests compare parameters and undo steps, not stitches.
    void GenerateStitches() override {}
    // Passes the mask on, so fields whose flag is 0 keep the object's own value. The Apply test
    // depends on this when it finds the split lengths unchanged.
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override
    {
        g_SetFillTypeSelected(m_FillType, fill, mask, false);
    }
    // Copies into *target if the caller supplies an object there, and otherwise makes a new one
    // with the same owner. The result is returned and also stored through target when that pointer
    // is given.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        CNrvPrimitive* c = target && *target ? *target : new SatinObject(GetOwner());
        c->CopyAttributes(this);
        c->CopyStitches(this);
        if (target) *target = c;
        return c;
    }
};

// Gives each test a document, a shown view and frame services of its own. The services go in
// before the view is made and come out after it is deleted, so the view finds them during its
// whole life. The view is deleted in TearDown, ahead of the document it points to, which is a
// member and goes later.
class SheetWithView : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        previous = &g_FrameServices();
        g_SetFrameServices(&frame);
        view = new CNrvEmbView(&doc);
        view->resize(400, 300);
        view->show();
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
        frame.view = view;
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(false);
        delete view;
        g_SetFrameServices(previous);
    }
    CNrvStyle& S() { return *doc.GetStyle(); }
    // Adds a selected satin object. The split length is derived from the spacing so that two
    // objects differ in both fields: spacing 40 gives 690 and 50 gives 700. A test can then tell
    // whether a field it did not edit was overwritten.
    CNrvPrimitive* AddSatin(int spacing)
    {
        auto* o = new SatinObject(&S());
        S().AddObject(o);
        o->SetSelected(1);
        CStitchFillType f;
        f.m_nStitchType = FILL_SATIN;
        f.m_Satin.m_nSpacing = spacing;
        f.m_Satin.m_nSplitLength = 650 + spacing;
        o->SetFillType(f);
        return o;
    }
    static CStitchSatin SatinOf(CNrvPrimitive* o)
    {
        CStitchFillType f;
        o->GetFillType(f);
        return f.m_Satin;
    }
    // Tests compare this count before and after an action, so steps made by the set-up do not
    // matter.
    int UndoSteps() { return (int)S().m_listUndo.GetCount(); }

    CNrvEmbDoc doc;
    SheetFrame frame;
    CFrameServices* previous = nullptr;
    CNrvEmbView* view = nullptr;
};

// Controls carry their number as object name, so 3215 is looked up as "3215" at any depth below w.
// The result is null if there is none.
CGeneralEdit* Edit(QWidget* w, int id) { return w->findChild<CGeneralEdit*>(QString::number(id)); }

// Runs body on the modal dialog as soon as it shows.
void WhenModal(std::function<void(QDialog*)> body)
{
    // The zero timer fires in the event loop that the modal dialog runs, so WhenModal has to be
    // called before the command that opens the dialog; that call does not return until the dialog
    // closes.
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        body(dialog);
    });
}

}  // namespace

TEST(PropertySheet, EachKindAddsItsOnePage)
{
    EnsureApp();
    struct Case {
        int kind, pages;
        int column, complex, outline, vector;
    };
    // Kinds 2 and 3 both set only the column flag, and kind 6 sets column and complex together.
    // Kinds 5 and 9 are the cases without a page, where all four flags stay 0.
    for (const Case& c : {Case{1, 1, 0, 0, 1, 0}, Case{2, 1, 1, 0, 0, 0}, Case{3, 1, 1, 0, 0, 0},
                          Case{4, 1, 0, 0, 0, 1}, Case{6, 1, 1, 1, 0, 0},
                          Case{5, 0, 0, 0, 0, 0}, Case{9, 0, 0, 0, 0, 0}}) {
        CNrvPropertySheet sheet(c.kind);
        EXPECT_EQ(sheet.PageCount(), c.pages) << c.kind;
        EXPECT_EQ(sheet.SheetData().m_bColumn, c.column) << c.kind;
        EXPECT_EQ(sheet.SheetData().m_bComplex, c.complex) << c.kind;
        EXPECT_EQ(sheet.SheetData().m_bOutline, c.outline) << c.kind;
        EXPECT_EQ(sheet.SheetData().m_bVector, c.vector) << c.kind;
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("对象属性"));
        EXPECT_EQ(sheet.findChild<QPushButton*>(QStringLiteral("12321"))->text(), QStringLiteral("应用"));
        EXPECT_EQ(sheet.findChild<QPushButton*>(QStringLiteral("33435"))->text(), QStringLiteral("保存"));
    }
}

// Walks through four states: nothing edited, one edit applied, Apply pressed again, and OK after a
// further edit. Two objects with different values show what reaches the selection.
TEST_F(SheetWithView, ApplyHandsOnlyTheEditOnceAsOneUndoStep)
{
    CNrvPrimitive* a = AddSatin(40);
    CNrvPrimitive* b = AddSatin(50);
    CNrvPropertySheet sheet(6);
    CStitchFillType fill;
    fill.m_Satin.m_nSpacing = 40;
    // The page starts at spacing 40, which matches a but not b. If Apply sent unedited values, b
    // would turn from 50 to 40.
    sheet.FillPage()->SetPara(fill, CStitchFillData());
    sheet.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(sheet.FillPage()->IsCreated());
    auto* apply = sheet.findChild<QPushButton*>(QStringLiteral("12321"));

    const int steps = UndoSteps();
    apply->click();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(SatinOf(b).m_nSpacing, 50);

    CGeneralEdit* spacing = Edit(sheet.FillPage()->PanelOfType(FILL_SATIN), 3215);
    ASSERT_NE(spacing, nullptr);
    // Typed in millimetres and stored in hundredths: 0.45 becomes 45 in both objects.
    spacing->setText(QStringLiteral("0.45"));
    apply->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(SatinOf(a).m_nSpacing, 45);
    EXPECT_EQ(SatinOf(b).m_nSpacing, 45);
    EXPECT_EQ(SatinOf(a).m_nSplitLength, 690);  // only the edited field went over
    EXPECT_EQ(SatinOf(b).m_nSplitLength, 700);
    // The first Apply has used up the edit, so pressing the button again must add no undo step.
    apply->click();
    EXPECT_EQ(UndoSteps(), steps + 1);

    spacing->setText(QStringLiteral("0.52"));
    sheet.accept();
    CStitchFillType got;
    CStitchFillData flags;
    // Cleared first, so the 1 found in m_bSpacing below can only come from the page.
    flags.SetAll(0);
    // Read after accept, when the page must still return the last text typed: 0.52 gives 52, with
    // its change flag still set.
    sheet.FillPage()->GetStoredPara(&got, &flags);
    EXPECT_EQ(got.m_Satin.m_nSpacing, 52);
    EXPECT_EQ(flags.m_Satin.m_bSpacing, 1);
    EXPECT_EQ(UndoSteps(), steps + 1);  // OK applies nothing itself
}

// Covers two ways for Apply to have nothing to act on: kind 5 has no page, and the second sheet
// has an edit but no active view.
TEST_F(SheetWithView, ApplyWithoutViewOrWithKindFiveDoesNothing)
{
    AddSatin(40);
    const int steps = UndoSteps();
    CNrvPropertySheet none(5);
    none.OnApply();
    // Only the frame's pointer is cleared. The fixture keeps its own, which TearDown still needs
    // to delete the view.
    frame.view = nullptr;
    CNrvPropertySheet sheet(6);
    sheet.show();
    QCoreApplication::processEvents();
    // A real edit is made so that the missing view is what keeps the undo count the same, not a
    // lack of changes.
    Edit(sheet.FillPage()->PanelOfType(FILL_SATIN), 3215)->setText(QStringLiteral("0.45"));
    sheet.OnApply();
    EXPECT_EQ(UndoSteps(), steps);
}

// ---- the template ------------------------------------------------------------------------------

namespace {

// Turns a record into the bytes its Serialize writes, so two records can be compared in every
// stored field at once. The record is taken by value, which lets callers pass members of const
// defaults. The archive is closed before the data is fetched, as buffered bytes reach the file
// only then.
template <class R>
std::vector<BYTE> Bytes(R record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    return file.Data();
}

// Points the program folder at a fresh temporary directory and answers dialogs from a script for
// as long as the object lives. The destructor undoes both and deletes the directory, so declare it
// before the sheet that is to use it.
class TemplateFolder {
public:
    TemplateFolder()
    {
        EnsureApp();
        const char* out = std::getenv("NRV_TEST_OUTPUT");
        const fs::path base = out ? fs::path(out) : fs::temp_directory_path();
        fs::create_directories(base);
        std::string tmpl = (base / "sheet-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so tmpl holds the real path
        // afterwards.
        if (::mkdtemp(tmpl.data())) root = tmpl;
        fs::create_directories(root / "user/config/NorvaneDraw/cfgpara");
        AfxSetProgramFolderOverride(CString::FromUtf8(root.string()));
        g_DialogSeam().SetScripted(true);
    }
    ~TemplateFolder()
    {
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
        std::error_code ec;
        // The error_code form is used because an exception must not leave a destructor.
        fs::remove_all(root, ec);
    }
    // The user's own template, which saves write and loads prefer.
    fs::path File() const { return root / "user/config/NorvaneDraw/cfgpara" / "stitchpara.ini"; }
    // A file that cannot be opened gives an empty array, so tests that compare contents first
    // assert that the array is not empty.
    QByteArray Read() const
    {
        QFile f(QString::fromStdString(File().string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A template whose every record differs from the factory values.
    void WriteOwn()
    {
        g_DialogSeam().m_answers.push_back(IDOK);
        g_SaveStitchDefaults([] { return true; }, [](STITCH_DEFAULTS& d, STITCH_DEFAULTS_DATA&) {
            d.m_ConnectType.m_LinkAfter.m_nTrimMode = 2;
            d.m_OutlineType.m_Run.m_nStitchLength = 222;
            d.m_FillType.m_Satin.m_nSpacing = 33;
            // Flipped rather than set, so it differs from the starting value whichever that is.
            d.m_Effect.m_Jump.m_bUse = !d.m_Effect.m_Jump.m_bUse;
            d.m_LetterPara.m_nHeight = 777;
            d.m_VectorPara.m_nLineWidth = 9;
            d.m_ImagePara.m_nBrightness = 12;
        });
        // Drops an answer that was not used up; otherwise it could answer the question a test
        // raises later.
        g_DialogSeam().m_answers.clear();
    }
    fs::path root;
};

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed load the test goes on with whatever d holds.
STITCH_DEFAULTS Load()
{
    STITCH_DEFAULTS d;
    EXPECT_EQ(g_LoadStitchDefaults(d), ParamFileLoad::Loaded);
    return d;
}

}  // namespace

// The whole file is compared byte for byte, so even a rewrite with a single changed field would
// show.
TEST(PropertySheetSave, CancelLeavesTheFile)
{
    TemplateFolder folder;
    folder.WriteOwn();
    const QByteArray before = folder.Read();
    ASSERT_FALSE(before.isEmpty());
    CNrvPropertySheet sheet(1);
    sheet.show();
    QCoreApplication::processEvents();
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    sheet.findChild<QPushButton*>(QStringLiteral("33435"))->click();
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50821));
    EXPECT_EQ(folder.Read(), before);
}

// A template cut short or holding a record of a newer version keeps its own records (spacing 33,
// letter height 777): Save writes nothing over it and says why.
TEST(PropertySheetSave, ATemplateThatCannotBeReadIsLeftAsItIs)
{
    TemplateFolder folder;
    folder.WriteOwn();
    const QByteArray whole = folder.Read();
    ASSERT_FALSE(whole.isEmpty());
    QByteArray newer = whole;
    newer[0] = 99;  // the first record's version
    // Two damaged forms: the file without its last byte, and the full length with a changed first
    // byte. Each is written over the template in turn.
    for (const QByteArray& bytes : {whole.left(whole.size() - 1), newer}) {
        {
            // The inner block closes the file, which flushes it, before the sheet reads it.
            QFile f(QString::fromStdString(folder.File().string()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        CNrvPropertySheet sheet(6);
        sheet.show();
        QCoreApplication::processEvents();
        g_DialogSeam().m_shownTexts.clear();
        // IDOK would also confirm the rewrite if the sheet asked for it, so the unchanged file
        // does not come from a refusal.
        g_DialogSeam().m_answers.push_back(IDOK);
        sheet.findChild<QPushButton*>(QStringLiteral("33435"))->click();
        // Exactly one text, and it is 52000 rather than the question 50821, so the user is told
        // without being asked first.
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(52000));
        EXPECT_EQ(folder.Read(), bytes);
        g_DialogSeam().m_answers.clear();
    }
}

// Every record is given its own value by WriteOwn, so a Save that put factory values into a record
// it should keep would fail one of the comparisons.
TEST(PropertySheetSave, KindOneRewritesTheOutlineOnly)
{
    TemplateFolder folder;
    folder.WriteOwn();
    const STITCH_DEFAULTS before = Load();
    CNrvPropertySheet sheet(1);
    CStitchOutlineType outline;
    outline.m_nStitchType = OUTLINE_RUN;
    sheet.OutlinePage()->SetPara(outline, CStitchOutlineData());
    sheet.show();
    QCoreApplication::processEvents();
    g_DialogSeam().m_answers.push_back(IDOK);
    sheet.OnSaveTemplate();
    const STITCH_DEFAULTS after = Load();
    CStitchOutlineType want = outline;
    CStitchOutlineData flags;
    // The expected record is what the page itself hands out, not the outline passed in, as it is
    // the page's values that are saved.
    sheet.OutlinePage()->GetPara(&want, &flags);
    EXPECT_EQ(Bytes(after.m_OutlineType), Bytes(want));
    // Makes sure the outline really changed; without it, a Save that wrote nothing could not be
    // told apart if both records were alike.
    EXPECT_NE(Bytes(after.m_OutlineType), Bytes(before.m_OutlineType));
    EXPECT_EQ(Bytes(after.m_ConnectType), Bytes(before.m_ConnectType));
    EXPECT_EQ(Bytes(after.m_FillType), Bytes(before.m_FillType));
    EXPECT_EQ(Bytes(after.m_Effect), Bytes(before.m_Effect));
    EXPECT_EQ(Bytes(after.m_LetterPara), Bytes(before.m_LetterPara));
    EXPECT_EQ(Bytes(after.m_VectorPara), Bytes(before.m_VectorPara));
    EXPECT_EQ(Bytes(after.m_ImagePara), Bytes(before.m_ImagePara));
}

// The fill page edits no effect, so the file's own effect has to come through the save. Spacing
// 0.61 mm arrives as 61.
TEST(PropertySheetSave, KindSixKeepsTheFilesEffect)
{
    TemplateFolder folder;
    folder.WriteOwn();
    const STITCH_DEFAULTS before = Load();
    CNrvPropertySheet sheet(6);
    CStitchFillType fill;
    sheet.FillPage()->SetPara(fill, CStitchFillData());
    sheet.show();
    QCoreApplication::processEvents();
    Edit(sheet.FillPage()->PanelOfType(FILL_SATIN), 3215)->setText(QStringLiteral("0.61"));
    g_DialogSeam().m_answers.push_back(IDOK);
    sheet.OnSaveTemplate();
    const STITCH_DEFAULTS after = Load();
    EXPECT_EQ(after.m_FillType.m_Satin.m_nSpacing, 61);
    EXPECT_EQ(Bytes(after.m_Effect), Bytes(before.m_Effect));
    // WriteOwn flipped the jump setting, so a difference from a default CStitchEffect shows the
    // record came from the file.
    EXPECT_NE(Bytes(after.m_Effect), Bytes(CStitchEffect()));
    EXPECT_EQ(Bytes(after.m_ConnectType), Bytes(before.m_ConnectType));
}

// WriteOwn is not called, so there is no template to start from and the other records must be the
// factory ones. The sheet is never shown either: the width goes through the page's members alone,
// 20 to 2.0 mm and back to 20.
TEST(PropertySheetSave, WithoutAFileFactoryRecordsAndThePage)
{
    TemplateFolder folder;
    CNrvPropertySheet sheet(4);
    CVectorPara vector;
    vector.m_nLineWidth = 20;
    sheet.VectorPage()->SetPara(vector, CVectorParaData());
    g_DialogSeam().m_answers.push_back(IDOK);
    sheet.OnSaveTemplate();
    const STITCH_DEFAULTS after = Load();
    EXPECT_EQ(after.m_VectorPara.m_nLineWidth, 20);
    STITCH_DEFAULTS factory;
    g_SetFactoryFillType(factory.m_FillType);  // a new design's fill values: the satin split on
    EXPECT_EQ(Bytes(after.m_FillType), Bytes(factory.m_FillType));
    EXPECT_EQ(Bytes(after.m_Effect), Bytes(factory.m_Effect));
    EXPECT_EQ(Bytes(after.m_OutlineType), Bytes(factory.m_OutlineType));
}

// ---- through the seam ----------------------------------------------------------------------------

TEST_F(SheetWithView, FillSchemeRunsTheSheetThroughTheSeam)
{
    g_RegisterPropertySheet();
    S().m_DefFillType.m_nStitchType = FILL_SATIN;
    S().m_DefFillType.m_Satin.m_nSpacing = 40;
    // Set up before TriggerCommand, which blocks until this handler accepts the sheet. The new
    // spacing is then checked in the document's default fill, 0.47 mm as 47.
    WhenModal([](QDialog* dialog) {
        auto* sheet = qobject_cast<CNrvPropertySheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Kind(), 6);
        Edit(sheet->FillPage()->PanelOfType(FILL_SATIN), 3215)->setText(QStringLiteral("0.47"));
        sheet->accept();
    });
    ASSERT_TRUE(frame.reg.TriggerCommand(33101));
    EXPECT_EQ(S().m_DefFillType.m_Satin.m_nSpacing, 47);
}

// Runs the command twice, first cancelled and then accepted, with the same text typed. Only the
// second run may change the width and the tool.
TEST_F(SheetWithView, VectorParametersTakeUpTheLineTool)
{
    g_RegisterPropertySheet();
    S().m_vpCurrent.m_nLineWidth = 3;
    const int mode = g_nWorkMode;
    WhenModal([](QDialog* dialog) {
        auto* sheet = qobject_cast<CNrvPropertySheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Kind(), 4);
        // Width 3 counts tenths of a millimetre, so the edit shows 0.3 with its two decimals.
        EXPECT_EQ(sheet->VectorPage()->WidthEdit()->text(), QStringLiteral("0.30"));
        sheet->VectorPage()->WidthEdit()->setText(QStringLiteral("1.2"));
        sheet->reject();
    });
    ASSERT_TRUE(frame.reg.TriggerCommand(33103));
    EXPECT_EQ(S().m_vpCurrent.m_nLineWidth, 3);
    // Shows that tool 17 was not active beforehand, so finding it after the accepted run means
    // something.
    EXPECT_NE(view->m_nCurToolId, 17);

    WhenModal([](QDialog* dialog) {
        auto* sheet = qobject_cast<CNrvPropertySheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        sheet->VectorPage()->WidthEdit()->setText(QStringLiteral("1.2"));
        sheet->accept();
    });
    ASSERT_TRUE(frame.reg.TriggerCommand(33103));
    // 1.2 mm times 10 gives 12.
    EXPECT_EQ(S().m_vpCurrent.m_nLineWidth, 12);
    EXPECT_EQ(view->m_nCurToolId, 17);
    EXPECT_EQ(g_nWorkMode, mode);
}

TEST(PropertySheet, Picture)
{
    EnsureApp();
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    // The pictures are for looking at, so without an output folder the test is skipped instead of
    // leaving files elsewhere.
    if (out.isEmpty()) GTEST_SKIP();
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    for (int kind : {1, 2, 3, 4, 6}) {
        CNrvPropertySheet sheet(kind);
        sheet.resize(420, 680);
        sheet.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(dir + QStringLiteral("/sheet_kind%1.png").arg(kind)));
    }
}

// The letters page in the sheet offers the letter fonts of the program's "letter" folder.
TEST(PropertySheetLetters, OffersTheProgramsLetterFonts)
{
    TemplateFolder folder;
    fs::create_directory(folder.root / "letter");
    // Empty files are enough, since only the names are listed, without their extension. They are
    // created with rose first, so the expected order is not the order of creation.
    for (const char* name : {"rose.nlf", "Anchor.nlf"}) {
        QFile f(QString::fromStdString((folder.root / "letter" / name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CNrvPropertySheet sheet(3);
    sheet.show();
    QCoreApplication::processEvents();
    auto* combo = sheet.findChild<QComboBox*>(QStringLiteral("3088"));
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_TRUE(items.contains(QStringLiteral("Anchor")));
    EXPECT_TRUE(items.contains(QStringLiteral("rose")));
    // indexOf gives -1 for a missing item, which would pass this comparison for Anchor; the
    // contains checks above rule that out.
    EXPECT_LT(items.indexOf(QStringLiteral("Anchor")), items.indexOf(QStringLiteral("rose")));
}
