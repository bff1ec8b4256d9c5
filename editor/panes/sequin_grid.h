// The table of the custom sequin dialog: 20 steps, each a sequin type (a combination of the
// letters A to D, chosen from a list) and a sequin count (0 to 100, by a spin). Nothing is typed
// into the cells. The dialog reads and writes item 0 (text) and item 1 (integer) of each row.
#pragma once

#include <QTableWidget>

class CCoustomSequinGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CCoustomSequinGridCtrl(QWidget* parent = nullptr);
    // Writes the header state to the settings, which nothing reads back.
    ~CCoustomSequinGridCtrl() override;

    // The 16 type options: the letters of the set bits of the index (A bit 0 .. D bit 3), a
    // single space for none.
    static QStringList TypeOptions();

    static constexpr int kRows = 20;
    static constexpr int kMaxCount = 100;
};
