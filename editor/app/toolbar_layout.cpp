/*
 * Holds the fixed button lists of the toolbars and the pictures of commands and panes. A toolbar's
 * resource id leads to one of the static button tables, whose command ids in turn lead to rows of
 * the picture table. A row names a desktop theme icon, a drawing of our own, or both, and the
 * theme is tried first. Our drawings are SVG resources coloured from the palette, so they have to
 * be loaded again when the look changes. g_EnsureIconTheme sets Qt's global theme and belongs
 * before the loading of command icons, as some commands have nothing but a theme name.
 */
#include "app/toolbar_layout.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStandardPaths>

// Outside any namespace, as the resource's registration function is declared there.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// Toolbar resources. Where only some buttons are fixed (the reset's removals and boxes), the
// rest are the commands of the bar's subject in menu order.
const TOOLBAR_BUTTON kEdit[] = {{32850}, {32851}, {32852}, {0},     {32854}, {32856}, {0},     {33605}, {0},
                                {33436}, {33006}, {0},     {33003}, {33561}, {0},     {32968}, {32969}, {32971},
                                {32973}, {32974}, {32975}, {33056}, {0},     {33223}, {33624}};
// The tables keep the order in which buttons are handed out, which is not numeric order: here
// 57635 stands before 57634. Sorting a table would rearrange its bar.
const TOOLBAR_BUTTON kStandard[] = {{57600}, {57601}, {57603}, {57607}, {0},     {57635},
                                    {57634}, {57637}, {32984}, {0},     {33703}, {33146}};
const TOOLBAR_BUTTON kInput[] = {{32860}, {32862}, {32868}, {32864}, {32866}, {0},     {32870}, {32872}, {32874},
                                 {32876}, {32878}, {32880}, {32882}, {0},     {32884}, {32987}, {32989}};
// A 0 entry has no row in kIcons, so it never gets a picture, yet it takes a place in the array
// and is included in the count.
const TOOLBAR_BUTTON kStitch[] = {{32918}, {32920}, {32922}, {32926}, {32924}, {32930}, {32932},
                                  {32928}, {32934}, {0},     {32936}, {32938}, {32940}, {32942},
                                  {32946}, {32948}, {32950}, {32952}, {32954}, {32955}, {32956}};
const TOOLBAR_BUTTON kTransform[] = {{33077}, {33070}, {33071}, {33069}, {0},     {33074},
                                     {33072}, {33073}, {33075}, {0},     {33076}, {33060}};
// Position 6 (toothbrush stitch) goes with the reset.
const TOOLBAR_BUTTON kAutomation[] = {{33599}, {33601}, {33602}, {33604}, {33606},
                                      {32096}, {33607}, {32095}, {32097}};
const TOOLBAR_BUTTON kRun[] = {{32886}, {32888}, {32890}, {32892}, {32894},
                               {32908}, {32896}, {32898}, {32900}, {32902}};
// The reset puts the picture, box and label buttons of the copy settings after these.
const TOOLBAR_BUTTON kMirror[] = {{33261}, {33262}, {33267}, {33268}, {33272}, {33273}, {0}};
// 33295 becomes the sequin kind box; position 11 (bead fill) goes with the reset.
const TOOLBAR_BUTTON kSequin[] = {{33298}, {33296}, {0},     {33293}, {33291}, {33292}, {33297},
                                  {0},     {33295}, {33049}, {33050}, {33325}, {33051}, {0},
                                  {33294}, {33324}};
// The positions named in the notes on these tables count from 0 and include the 0 entries. In
// kSequin, 33325 is at position 11 only because the 0 entries at 2 and 7 are counted. Adding or
// removing an entry before a named position shifts it.
const TOOLBAR_BUTTON kStyle[] = {{33200}, {33201}, {0},     {33202}, {33203}, {33204},
                                 {33205}, {33206}, {33207}, {33208}, {33209}};
// 32977 becomes the percentage box.
const TOOLBAR_BUTTON kZoom[] = {{32980}, {32981}, {32979}, {33058}, {32960},
                                {32962}, {32963}, {33443}, {0},     {32977}};
const TOOLBAR_BUTTON kVector[] = {{33104}, {33106}, {33108}, {33110}, {33112}, {33114},
                                  {33116}, {33118}, {33119}, {33120}, {33121}, {33122},
                                  {33123}, {33124}, {33125}, {33126}, {0},     {33566}};
// A command may be on several bars: 32979 is also in kZoom and 33436 in kEdit. Pictures are looked
// up by id, so both places show the same one.
const TOOLBAR_BUTTON kFullScreen[] = {{32006}, {33055}, {59393}, {32979}, {33436}};
const TOOLBAR_BUTTON kThreadType[] = {{33670}, {33671}, {33672}, {33673}, {33674}, {0}, {33675}};
const TOOLBAR_BUTTON kShaping[] = {{33310}, {33311}, {33312}, {33313}, {33314},
                                   {33315}, {33316}, {33317}, {0},     {33318}};
// Position 0 (simple offset) goes with the reset.
const TOOLBAR_BUTTON kSpecial[] = {{33376}, {33375}, {33377}, {33378}, {33381}, {33382}, {33390}, {0},
                                   {33175}, {33176}, {33177}, {33178}, {33179}, {0},     {33620}, {33690},
                                   {33691}};

// Command pictures: a theme name for the standard actions (with our own drawing when the
// theme lacks it), else our own drawing.
struct CommandIcon {
    // The key that FindIcon compares, equal to the command ids in the button tables.
    UINT id;
    // A name from the freedesktop icon naming scheme, or null to go straight to our own drawing.
    const char* theme;
    // The file name of the drawing without folder and ".svg", or null when the theme alone can
    // supply the picture.
    const char* own;
};
// The first row with a matching id wins, so a second row for the same id would never be reached.
// Commands need not be on a toolbar to have a row: 57643 is in none of the tables above. Two ids
// may share a drawing, as 33058 and 32977 do with "zoom-factor".
const CommandIcon kIcons[] = {
    {57600, "document-new", nullptr},
    {57601, "document-open", nullptr},
    {57603, "document-save", nullptr},
    {57604, "document-save-as", nullptr},
    {57607, "document-print", nullptr},
    {57609, "document-print-preview", nullptr},
    {57643, "edit-undo", nullptr},
    {57644, "edit-redo", nullptr},
    {57635, "edit-cut", nullptr},
    {57634, "edit-copy", nullptr},
    {57637, "edit-paste", nullptr},
    {32984, "edit-delete", nullptr},
    {32982, "edit-select-all", nullptr},
    {33146, "help-contents", nullptr},
    {57664, "help-about", nullptr},
    {32006, "view-fullscreen", "fullscreen"},
    {32962, "zoom-in", nullptr},
    {32963, "zoom-out", nullptr},
    {32960, "zoom-original", nullptr},
    {32980, "zoom-fit-best", "zoom-all"},
    {33215, "document-properties", nullptr},
    {33691, nullptr, "save-dst"},
    {33703, nullptr, "design-browser"},
    // edit toolbar
    {32850, nullptr, "select"},
    {32851, nullptr, "polygon-select"},
    {32852, nullptr, "line-select"},
    {32854, nullptr, "reshape"},
    {32856, nullptr, "stitch-edit"},
    {33605, nullptr, "split-knife"},
    {33436, nullptr, "move-window"},
    {33006, nullptr, "measure"},
    {33003, nullptr, "insert-image"},
    {33561, nullptr, "pick-colour"},
    {32968, nullptr, "simulate"},
    {32969, nullptr, "stitch-lines"},
    {32971, nullptr, "stitch-points"},
    {32973, nullptr, "function-codes"},
    {32974, nullptr, "grid"},
    {32975, nullptr, "bitmap"},
    {33056, nullptr, "vector"},
    {33223, nullptr, "repeat"},
    {33624, nullptr, "hoop"},
    // input methods
    {32860, nullptr, "opposite-side-input"},
    {32862, nullptr, "two-side-input"},
    {32868, nullptr, "centre-input"},
    {32864, nullptr, "complex-fill"},
    {32866, nullptr, "text"},
    {32870, nullptr, "run"},
    {32872, nullptr, "triple-run"},
    {32874, nullptr, "motif-run"},
    {32876, nullptr, "back-and-forth"},
    {32878, nullptr, "rope"},
    {32880, nullptr, "manual-stitch"},
    {32882, nullptr, "manual-triple"},
    {32884, nullptr, "star"},
    {32987, nullptr, "circle"},
    {32989, nullptr, "ring"},
    // stitch kinds and effects
    {32918, nullptr, "satin"},
    {32920, nullptr, "tatami"},
    {32922, nullptr, "zigzag"},
    {32926, nullptr, "contour"},
    {32924, nullptr, "e-stitch"},
    {32930, nullptr, "pattern-split"},
    {32932, nullptr, "straight-line"},
    {32928, nullptr, "motif-fill"},
    {32934, nullptr, "grid-fill"},
    {32936, nullptr, "auto-jump"},
    {32938, nullptr, "short-stitch"},
    {32940, nullptr, "pull-comp"},
    {32942, nullptr, "underlay"},
    {32946, nullptr, "sawtooth"},
    {32948, nullptr, "gradient"},
    {32950, nullptr, "flexible-split"},
    {32952, nullptr, "custom-split"},
    {32954, nullptr, "mitre-corner"},
    {32955, nullptr, "cap-corner"},
    {32956, nullptr, "overlap-corner"},
    // stitch run
    {32886, nullptr, "run-start"},
    {32888, nullptr, "run-object"},
    {32890, nullptr, "run-section"},
    {32892, nullptr, "run-colour"},
    {32894, nullptr, "run-function"},
    {32908, nullptr, "run-trim"},
    {32896, nullptr, "run-1000"},
    {32898, nullptr, "run-100"},
    {32900, nullptr, "run-10"},
    {32902, nullptr, "run-1"},
    // transform
    {33077, nullptr, "resize"},
    {33070, nullptr, "mirror-horizontal"},
    {33071, nullptr, "mirror-vertical"},
    {33069, nullptr, "mirror-free"},
    {33074, nullptr, "rotate"},
    {33072, nullptr, "rotate-ccw-45"},
    {33073, nullptr, "rotate-cw-45"},
    {33075, nullptr, "slant"},
    {33076, nullptr, "move"},
    {33060, nullptr, "reflect"},
    // automation
    {33599, nullptr, "image-to-vector"},
    {33601, nullptr, "magic-opposite"},
    {33602, nullptr, "magic-complex"},
    {33604, nullptr, "magic-centre"},
    {33606, nullptr, "single-stitch"},
    {32096, nullptr, "stipple"},
    {33607, nullptr, "toothbrush"},
    {32095, nullptr, "photo-stitch"},
    {32097, nullptr, "recognise"},
    // copies
    {33261, nullptr, "array-copy"},
    {33262, nullptr, "array-copy-reflect"},
    {33267, nullptr, "wreath-copy"},
    {33268, nullptr, "wreath-copy-reflect"},
    {33272, nullptr, "linear-copy"},
    {33273, nullptr, "linear-copy-reflect"},
    // sequins and beads
    {33298, nullptr, "sequin-effect"},
    {33296, nullptr, "sequin-settings"},
    {33293, nullptr, "manual-sequins"},
    {33291, nullptr, "auto-sequins"},
    {33292, nullptr, "run-sequins"},
    {33297, nullptr, "edit-sequins"},
    {33295, nullptr, "sequin-settings"},
    {33049, nullptr, "object-to-sequins"},
    {33050, nullptr, "batch-to-sequins"},
    {33325, nullptr, "bead-fill"},
    {33051, nullptr, "sequins-to-beads"},
    {33294, nullptr, "sequin-fill"},
    {33324, nullptr, "auto-beads"},
    // styles
    {33200, nullptr, "make-current"},
    {33201, nullptr, "use-current"},
    {33202, nullptr, "style-1"},
    {33203, nullptr, "style-2"},
    {33204, nullptr, "style-3"},
    {33205, nullptr, "style-4"},
    {33206, nullptr, "style-5"},
    {33207, nullptr, "style-6"},
    {33208, nullptr, "style-7"},
    {33209, nullptr, "style-8"},
    // zoom
    {32981, nullptr, "zoom-selection"},
    {32979, nullptr, "zoom-box"},
    {33058, nullptr, "zoom-factor"},
    {33443, nullptr, "previous-view"},
    {32977, nullptr, "zoom-factor"},
    // vector shapes
    {33104, nullptr, "shape-line"},
    {33106, nullptr, "shape-polyline"},
    {33108, nullptr, "shape-polygon"},
    {33110, nullptr, "shape-ellipse"},
    {33112, nullptr, "shape-rectangle"},
    {33114, nullptr, "shape-arc"},
    {33116, nullptr, "shape-spiral"},
    {33118, nullptr, "shape-rounded-rectangle"},
    {33119, nullptr, "shape-isosceles"},
    {33120, nullptr, "shape-right-triangle"},
    {33121, nullptr, "shape-diamond"},
    {33122, nullptr, "shape-regular-polygon"},
    {33123, nullptr, "shape-star4"},
    {33124, nullptr, "shape-star5"},
    {33125, nullptr, "shape-arrow"},
    {33126, nullptr, "shape-heart"},
    {33566, nullptr, "vector-text"},
    // full-screen bar
    {33055, nullptr, "rulers"},
    {59393, nullptr, "status-bar"},
    // thread weights
    {33670, nullptr, "thread-75"},
    {33671, nullptr, "thread-108"},
    {33672, nullptr, "thread-120"},
    {33673, nullptr, "thread-250"},
    {33674, nullptr, "thread-300"},
    {33675, nullptr, "thread-weights"},
    // shaping
    {33310, nullptr, "weld"},
    {33311, nullptr, "intersect"},
    {33312, nullptr, "exclude"},
    {33313, nullptr, "front-minus-back"},
    {33314, nullptr, "back-minus-front"},
    {33315, nullptr, "flatten"},
    {33316, nullptr, "divide"},
    {33317, nullptr, "combine"},
    {33318, nullptr, "keep-source"},
    // special
    {33376, nullptr, "simple-offset"},
    {33375, nullptr, "offset"},
    {33377, nullptr, "knock-down"},
    {33378, nullptr, "wrapping"},
    {33381, nullptr, "fill-holes"},
    {33382, nullptr, "frame"},
    {33390, nullptr, "design-outline"},
    {33175, nullptr, "make-custom-split"},
    {33176, nullptr, "make-motif"},
    {33177, nullptr, "choose-motif"},
    {33178, nullptr, "use-motif"},
    {33179, nullptr, "make-pattern-split"},
    {33620, nullptr, "limit-widths"},
    {33690, nullptr, "sawtooth-swap"},
    {32114, nullptr, "set-start-point"},
};

// Gives a pointer into the static table, valid for the whole run, or null for an id without a row.
// Both callers test for null before they read the row.
const CommandIcon* FindIcon(UINT id)
{
    for (const CommandIcon& c : kIcons)
        if (c.id == id) return &c;
    return nullptr;
}

// The pictures (":/nrv-icons/") live in the static library: their registration is pulled in by name.
void EnsureIconResources()
{
    // A static local is initialised once, on the first call, even with several threads, so
    // repeated calls cost next to nothing.
    static const bool done = [] {
        InitIconResources();
        return true;
    }();
    (void)done;
}

// Our drawings use "currentColor" for their lines: it becomes the look's text colour, so the
// same picture reads on light and dark looks.
QIcon OwnIcon(const char* name, const QPalette& palette)
{
    // Has to come before the file is opened: until the resource is registered the path does not
    // exist and the result would be an empty icon.
    EnsureIconResources();
    QFile file(QStringLiteral(":/nrv-icons/%1.svg").arg(QString::fromLatin1(name)));
    // A name without a drawing gives an empty icon, not an error, so a misspelt name in kIcons
    // shows up merely as a missing picture.
    if (!file.open(QIODevice::ReadOnly)) return QIcon();
    QByteArray data = file.readAll();
    // name() gives the colour as "#rrggbb", so black text turns each "currentColor" into
    // "#000000". The colour is fixed in the finished pixmaps; a later palette change does not
    // reach them.
    data.replace("currentColor", palette.color(QPalette::Active, QPalette::WindowText).name().toLatin1());
    QIcon icon;
    // The drawing is rendered anew for each size, which keeps lines sharper than scaling one
    // pixmap would. QIcon then picks the size that suits the request.
    for (int size : {16, 24, 32, 48}) {
        // Reading moves the buffer's position on, so each size gets a new buffer that starts at
        // the beginning of the same data.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "svg");
        // Set before read(), so that the SVG is drawn at this size instead of its own.
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        // Reading fails when Qt's SVG image plugin is absent or the data is bad. Skipping null
        // images leaves the icon null, which callers can test. QPixmap needs the GUI application
        // object to exist.
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

// The result points at static data, which the caller must not free. The count goes back through
// the reference and is set on both paths.
const TOOLBAR_BUTTON* g_GetToolbarButtons(int resourceId, int& count)
{
    struct Bar {
        int id;
        const TOOLBAR_BUTTON* buttons;
        int count;
    };
// sizeof counts the entries only when it is given the array itself; a pointer would compile and
// give a wrong number. kMirror gives 7, its closing 0 entry included.
#define NRV_BAR(id, table) {id, table, (int)(sizeof(table) / sizeof(table[0]))}
    // A new bar needs a row here besides its table, or its id is treated as unknown.
    static const Bar bars[] = {NRV_BAR(801, kEdit),      NRV_BAR(802, kStandard),   NRV_BAR(803, kInput),
                               NRV_BAR(804, kStitch),    NRV_BAR(805, kTransform),  NRV_BAR(806, kAutomation),
                               NRV_BAR(807, kRun),       NRV_BAR(808, kMirror),     NRV_BAR(809, kSequin),
                               NRV_BAR(810, kStyle),     NRV_BAR(811, kZoom),       NRV_BAR(812, kVector),
                               NRV_BAR(813, kFullScreen), NRV_BAR(814, kThreadType), NRV_BAR(815, kShaping),
                               NRV_BAR(816, kSpecial)};
#undef NRV_BAR
    for (const Bar& b : bars)
        if (b.id == resourceId) {
            count = b.count;
            return b.buttons;
        }
    // An unknown id gives a count of 0 along with null, so a loop over the count does not touch
    // the pointer.
    count = 0;
    return nullptr;
}

// For 32980 the theme's "zoom-fit-best" is used if there is one, else our "zoom-all". For 57600,
// which has no drawing of its own, a theme without "document-new" means an empty icon. The palette
// affects our drawings but not the theme's.
QIcon g_LoadCommandIcon(UINT id, const QPalette& palette)
{
    const CommandIcon* c = FindIcon(id);
    if (!c) return QIcon();
    if (c->theme) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(c->theme));
        if (!themed.isNull()) return themed;
    }
    return c->own ? OwnIcon(c->own, palette) : QIcon();
}

// Follows the same choice as g_LoadCommandIcon without rendering anything. A row with a drawing of
// its own counts as having a picture without a look at the file, so the answer for theme-only rows
// alone depends on the current theme.
BOOL g_HasCommandIcon(UINT id)
{
    const CommandIcon* c = FindIcon(id);
    return c && (c->own || (c->theme && QIcon::hasThemeIcon(QString::fromLatin1(c->theme))));
}

// Pane pictures are not in kIcons and have no theme name, so they come straight from our drawings.
// Other ids give an empty icon.
QIcon g_LoadPaneIcon(int iconId, const QPalette& palette)
{
    switch (iconId) {
    case 249: return OwnIcon("pane-object-list", palette);
    case 250: return OwnIcon("pane-stitch-list", palette);
    case 251: return OwnIcon("pane-properties", palette);
    default: return QIcon();
    }
}

void g_EnsureIconTheme()
{
    // Without a desktop (a plain window manager, or no display at all) Qt may know neither the
    // theme nor the folders that hold the installed themes.
    QStringList paths = QIcon::themeSearchPaths();
    // Folders are added at the end and only when absent, so the paths Qt already had keep their
    // precedence and repeated calls do not lengthen the list.
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    if (!paths.contains(QStringLiteral("/usr/share/icons"))) paths << QStringLiteral("/usr/share/icons");
    // The checks below search these paths, so they have to be in place first.
    QIcon::setThemeSearchPaths(paths);
    const QString current = QIcon::themeName();
    // "document-new" is the test for a usable theme, as kIcons has no drawing to replace it.
    // hicolor is the common fallback theme, so having it as the current one does not count as a
    // choice and the search goes on.
    if (!current.isEmpty() && current != QLatin1String("hicolor") && QIcon::hasThemeIcon(QStringLiteral("document-new")))
        return;
    // hasThemeIcon asks the current theme, so each candidate has to be set before it can be
    // tested. The first that passes simply stays set: with Adwaita missing and breeze installed,
    // breeze remains.
    for (const char* theme : {"Adwaita", "breeze", "Tango", "gnome"}) {
        QIcon::setThemeName(QString::fromLatin1(theme));
        if (QIcon::hasThemeIcon(QStringLiteral("document-new"))) return;
    }
    // No candidate passed, so the name found at the start is put back; otherwise "gnome", the last
    // one tried, would stay set.
    QIcon::setThemeName(current);
}
