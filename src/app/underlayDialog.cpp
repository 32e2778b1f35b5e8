/*
 * Builds the underlay dialog from fixed rows for file and page plus one generated field per
 * underlay parameter, and sends each user change to the document as an edit. The document's
 * changed signal drives refresh(), which writes the design back into the widgets with m_showing
 * set, so those writes are not taken as new edits. chooseFile() loads and places a scan in one
 * edit. The measure row lets the preview collect two points, and applyMeasure() turns their pixel
 * distance and a typed length into a resolution.
 */
#include "underlayDialog.h"

#include "controlAdapters.h"
#include "dialDocument.h"
#include "scanPreview.h"
#include "scanUnderlay.h"
#include "underlayPlacement.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string_view>

namespace {

// File filter for QFileDialog, passed through tr() in browse().
constexpr char FileTypes[] = "Scans (*.png *.jpg *.jpeg *.pdf);;All files (*)";

// Where a new scan's middle goes: the plate's middle, or the dial's centre.
QPointF middleOfView(const DialDesign &d)
{
    // Shape 0 gives the origin; for shape 3 the width stands for the height too, so a 200 mm wide
    // shape has its middle at (100, 100).
    if (d.plateShape == 0)
        return {};
    const bool circle = d.plateShape == 3;
    return {d.plateWidth / 2, (circle ? d.plateWidth : d.plateHeight) / 2};
}

QLabel *greyNote(const QString &text, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setWordWrap(true);
    note->setEnabled(false); // the palette's grey for text that only explains
    return note;
}

} // namespace

TUnderlayDialog::TUnderlayDialog(TDialDocument *document, TScanUnderlay *underlay, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_underlay(underlay)
{
    setObjectName(QStringLiteral("UnderlayDialog"));
    setWindowTitle(tr("Underlay"));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edUnderlayFile"));
    m_file->setToolTip(dialParameter("edUnderlayFile").toolTip());
    auto *browse = new QPushButton(tr("Browse\u2026"), this);
    browse->setObjectName(QStringLiteral("btnUnderlayBrowse"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &TUnderlayDialog::browse);
    // Enter in the path box tries to load the typed path; if that fails, only its reason is shown.
    connect(m_file, &QLineEdit::returnPressed, this, [this] { chooseFile(m_file->text()); });

    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("edUnderlayPage"));
    m_page->setToolTip(dialParameter("edUnderlayPage").toolTip());
    m_pages = new QLabel(this);
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(m_page);
    pageRow->addWidget(m_pages, 1);
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        // Skipped while refresh() writes the page from the design, so showing a value never
        // records an edit.
        if (!m_showing)
            m_document->editValue({&dialParameter("edUnderlayPage"), 0}, double(page));
    });

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("underlayProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #C02020"));
    m_problem->setVisible(false);

    m_preview = new TScanPreview(this);
    m_preview->setObjectName(QStringLiteral("scanPreview"));

    auto *form = new QFormLayout;
    form->addRow(tr("Scan"), fileRow);
    form->addRow(tr("Page"), pageRow);
    form->addRow(m_problem);
    form->addRow(m_preview);
    // Generated rows are only Dial parameters whose object name contains "Underlay", minus file
    // and page, which have the fixed rows above.
    for (const DialParameter &p : dialParameters()) {
        if (p.item != ItemType::Dial || std::string_view(p.objectName) == "edUnderlayFile"
            || std::string_view(p.objectName) == "edUnderlayPage"
            || !QByteArray(p.objectName).contains("Underlay"))
            continue;
        const ControlAdapter &adapter = controlAdapter(p.kind);
        QWidget *field = adapter.create(p, this);
        field->setObjectName(p.name());
        field->setToolTip(p.toolTip());
        // Each change reads the widget through the parameter's adapter and sends the value as one
        // edit, except while refresh() is filling the widget.
        adapter.watch(field, this, [this, &p, field] {
            if (!m_showing)
                m_document->editValue({&p, 0}, controlAdapter(p.kind).read(field));
        });
        m_fields.emplace_back(&p, field);
        // Check boxes take a full row with no caption; the resolution field gets the measure
        // button beside it and the measure rows below; x and y get captions naming the top-left
        // corner.
        if (p.kind == ValueKindId::Check) {
            form->addRow(field);
        } else if (std::string_view(p.objectName) == "edUnderlayDpi") {
            m_measure = new QPushButton(tr("Measure\u2026"), this);
            m_measure->setObjectName(QStringLiteral("btnUnderlayMeasure"));
            m_measure->setCheckable(true);
            m_measure->setToolTip(tr("Click two points on the scan a known distance apart, then "
                                     "type that distance"));
            auto *row = new QHBoxLayout;
            row->addWidget(field, 1);
            row->addWidget(m_measure);
            form->addRow(tr("Resolution (dpi)"), row);
            m_measured = greyNote(QString(), this);
            // Two lines always, so that the scan does not move between the clicks.
            m_measured->setMinimumHeight(2 * m_measured->fontMetrics().lineSpacing());
            m_distance = new QDoubleSpinBox(this);
            m_distance->setObjectName(QStringLiteral("underlayDistance"));
            m_distance->setRange(0, 5000);
            m_distance->setDecimals(2);
            m_distance->setSuffix(QStringLiteral(" mm"));
            m_setDpi = new QPushButton(tr("Set resolution"), this);
            m_setDpi->setObjectName(QStringLiteral("btnUnderlaySetDpi"));
            auto *measureRow = new QHBoxLayout;
            measureRow->addWidget(m_distance, 1);
            measureRow->addWidget(m_setDpi);
            form->addRow(m_measured);
            form->addRow(tr("Distance"), measureRow);
        } else {
            const QString caption = std::string_view(p.objectName) == "edUnderlayX"
                ? tr("Top-left corner x (mm)")
                : std::string_view(p.objectName) == "edUnderlayY" ? tr("Top-left corner y (mm)")
                                                                  : tr(p.caption);
            form->addRow(caption, field);
        }
    }
    form->addRow(greyNote(tr("x and y are measured from the plate's bottom-left corner, y "
                             "up; without a plate from the dial's centre. The scan shows in "
                             "the window only: files, prints and copies never hold it."),
                          this));
    // Toggling measure switches the preview into collecting points and updates the hint and
    // buttons at once.
    connect(m_measure, &QPushButton::toggled, this, [this](bool on) {
        m_preview->setMeasuring(on);
        showMeasure();
    });
    connect(m_preview, &TScanPreview::pointsChanged, this, &TUnderlayDialog::showMeasure);
    connect(m_distance, &QDoubleSpinBox::valueChanged, this, &TUnderlayDialog::showMeasure);
    connect(m_setDpi, &QPushButton::clicked, this, &TUnderlayDialog::applyMeasure);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *remove = buttons->addButton(tr("Remove underlay"), QDialogButtonBox::ResetRole);
    remove->setObjectName(QStringLiteral("btnUnderlayRemove"));
    connect(remove, &QPushButton::clicked, this, &TUnderlayDialog::removeUnderlay);
    // Edits are already in the document when Close is pressed, so closing accepts the dialog
    // rather than rejecting it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    // Enter takes what was typed into a field; it presses no button and closes nothing.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(buttons);
    // refresh() runs on each document change, and once now to fill the widgets from the current
    // design.
    connect(m_document, &TDialDocument::changed, this, &TUnderlayDialog::refresh);
    refresh();
}

QWidget *TUnderlayDialog::field(const char *objectName) const
{
    // Linear search over the generated fields by object name; file and page are not in the list,
    // so asking for them gives nullptr.
    for (const auto &[p, field] : m_fields)
        if (std::string_view(p->objectName) == objectName)
            return field;
    return nullptr;
}

QString TUnderlayDialog::problem() const
{
    return m_problem->isVisible() ? m_problem->text() : QString();
}

void TUnderlayDialog::browse()
{
    // Starts in the home folder when no file is set, else in the current file's folder; a
    // cancelled dialog returns an empty path and changes nothing.
    const QString start = m_file->text().isEmpty() ? QDir::homePath()
                                                   : QFileInfo(m_file->text()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Underlay scan"), start,
                                                      tr(FileTypes));
    if (!path.isEmpty())
        chooseFile(path);
}

bool TUnderlayDialog::chooseFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Page 1 is loaded first; the scan's problem is kept so refresh() shows it even when the
    // design does not change.
    const ScanFile scan = m_underlay->load(absolute, 1);
    m_chosenProblem = scan.problem;
    // A null image means the file was not taken: the design stays as it is and only the reason is
    // shown.
    if (scan.image.isNull()) {
        refresh();
        return false;
    }
    DialDesign d = m_document->design();
    d.underlayFile = absolute;
    d.underlayPage = 1;
    // A resolution read from the file replaces the set one, clamped to the parameter's range;
    // without one, the current resolution scales the scan.
    if (scan.dpi)
        d.underlayDpi = clampParameterValue(dialParameter("edUnderlayDpi"), *scan.dpi);
    // Its middle on the plate's, where a scan of the whole plate belongs.
    const UnderlayPlacement placement = UnderlayPlacement::of(d);
    // Half the scan's size in mm, with y negative because y runs up. A 1000 × 800 pixel scan at
    // 0.1 mm per pixel gives (50, −40), so a 200 × 100 mm plate's middle (100, 50) puts the
    // top-left corner at (50, 90).
    const QPointF half(scan.image.width() * placement.mmPerPixel / 2,
                       -scan.image.height() * placement.mmPerPixel / 2);
    const QPointF corner = middleOfView(d) - half;
    d.underlayX = clampParameterValue(dialParameter("edUnderlayX"), corner.x());
    d.underlayY = clampParameterValue(dialParameter("edUnderlayY"), corner.y());
    // File, page, resolution and place go in as one edit, one undo step, named after the file.
    m_document->editDesign(tr("Underlay %1").arg(QFileInfo(absolute).fileName()), d);
    refresh();
    return true;
}

bool TUnderlayDialog::applyMeasure()
{
    const std::optional<double> dpi = dpiFromDistance(m_preview->distance(), m_distance->value());
    // When dpiFromDistance gives no resolution, nothing changes and measuring stays on.
    if (!dpi)
        return false;
    m_document->editValue({&dialParameter("edUnderlayDpi"), 0},
                          clampParameterValue(dialParameter("edUnderlayDpi"), *dpi));
    // Unchecking ends measuring through the toggled handler, which also resets the hint and the
    // measure buttons.
    m_measure->setChecked(false);
    return true;
}

void TUnderlayDialog::removeUnderlay()
{
    // A default-constructed design supplies the value of each underlay field, so the rest of the
    // design is kept and the removal is one undo step.
    const DialDesign fresh;
    DialDesign d = m_document->design();
    d.underlayFile = fresh.underlayFile;
    d.underlayPage = fresh.underlayPage;
    d.underlayDpi = fresh.underlayDpi;
    d.underlayX = fresh.underlayX;
    d.underlayY = fresh.underlayY;
    d.underlayOpacity = fresh.underlayOpacity;
    d.underlayWhiteClear = fresh.underlayWhiteClear;
    // Cleared so a reason left from a refused file does not outlive the underlay.
    m_chosenProblem.clear();
    m_document->editDesign(tr("Remove underlay"), d);
}

void TUnderlayDialog::refresh()
{
    // Held true until return, so the widget writes below are not sent back as edits.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const DialDesign &d = m_document->design();
    const ScanFile &file = m_underlay->file();
    m_file->setText(QDir::toNativeSeparators(d.underlayFile));
    // The range is at least 1 to 1 even when the file has no pages, so the spin box never has an
    // empty range.
    m_page->setRange(1, std::max(1, file.pageCount));
    m_page->setValue(int(d.underlayPage));
    m_page->setEnabled(file.pageCount > 1);
    m_pages->setText(file.pageCount > 0 ? tr("of %1").arg(file.pageCount) : QString());
    for (const auto &[p, field] : m_fields) {
        controlAdapter(p->kind).write(field, valueAt(d, {p, 0}));
        // The generated fields and the measure button are enabled only while the underlay is
        // shown.
        field->setEnabled(m_underlay->shown());
    }
    m_measure->setEnabled(m_underlay->shown());
    // A refused file's reason comes first, then nothing when the design has no file, else the
    // loaded file's own problem.
    const QString problem = !m_chosenProblem.isEmpty() ? m_chosenProblem
        : d.underlayFile.isEmpty()                     ? QString()
                                                       : file.problem;
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_preview->setScan(m_underlay->scan());
    showMeasure();
}

void TUnderlayDialog::showMeasure()
{
    // The hint has three states: not measuring, waiting for point 1 or 2, or two points with their
    // pixel distance shown to one decimal.
    const bool two = m_preview->points().size() == 2;
    m_measured->setText(
        !m_preview->measuring() ? tr("Measure\u2026 sets the resolution from two "
                                     "points a known distance apart.")
            : two
            ? tr("%1 pixels apart on the scan: type their distance.")
                  .arg(m_preview->distance(), 0, 'f', 1)
            : tr("Click two points on the scan (%1 of 2).").arg(m_preview->points().size() + 1));
    m_distance->setEnabled(m_preview->measuring() && two);
    // Setting the resolution also needs a distance above 0, so a zero length never reaches
    // dpiFromDistance.
    m_setDpi->setEnabled(m_preview->measuring() && two && m_distance->value() > 0);
}
