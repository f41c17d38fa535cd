#pragma once
#include "ExportKeys.h"
#include "FieldValue.h"

#include <QList>
#include <QString>
#include <array>

// The records that carry one line of the organisation file or the athlete file
// between the database and the disk, and the selections that say which rows a
// load reads and a stamp changes. Fields are named after the database fields
// whose values they carry.

// Six values: name, postal code, upper and lower address line, telephone, e-mail
// (index 0 to 5 = slots 1 to 6). The organisation's athlete fees use the same block.
using ContactBlock = std::array<FieldValue, 6>;
// Three related values.
using TripleBlock = std::array<FieldValue, 3>;
using ValueTriple = TripleBlock;

// One organisation (登録団体情報).
struct TeamRecord {
    QString 団体番号;
    FieldValue 所属区分;
    std::array<QString, 6> 種別;            // one character each: 競泳, 飛込, 水球, シンクロ, 日本泳法, OWS
    FieldValue 団体名, 団体名カナ, 略称, カナ名;
    ContactBlock 代表;                       // slot 6 stays empty
    ContactBlock 広報;                       // slot 6 stays empty
    ContactBlock 競連絡, 水連絡, 飛連絡, シ連絡, 日連絡, オ連絡;
    FieldValue 所有者名, 団体費用;
    ContactBlock 登録費;                     // 学, 中, 高, 大, 専, 般: 大 before 専
    FieldValue 登録年度, 男登録数, 女登録数, 男副登録, 女副登録, 大会番号;
    TripleBlock 参加費;                      // 大参加費, 個参加費, Ｒ参加費
    TripleBlock エントリー設定;              // エ制限数, エ長短種, エ使用種
    FieldValue 機密保護, 基本動作, 登録回数, 登録管理, 使用日付, 使用回数, 連絡責任, 公認コーチ氏名, 登録番号;
    qint16 申請ステータス = 0;
    QString 登録日付;
    QString エクスポート日付;
};

// One athlete (競技者情報).
struct SwimmerRecord {
    FieldValue 登録番号;
    QString 団体番号;
    qint32 SeqNo = 0;
    FieldValue 副団番号, 主副登録, 旧登番号, 氏名漢字, 氏名カナ, 電光カナ, 男女性別, 生年月日, 選手学年, 選手学種;
    std::array<FieldValue, 6> 選手種目;
    FieldValue 選手EMID, 選手携帯, 予備１０;
    ContactBlock 自宅;                       // slots 2 to 5; 1 and 6 stay empty
    ContactBlock 勤務;                       // slots 2 to 5; 1 and 6 stay empty
    FieldValue 大会TIME;
    std::array<FieldValue, 22> 長水TIME;     // eight characters a slot, event 1 first
    std::array<FieldValue, 22> 短水TIME;
    FieldValue 大会申込, 大会時間, 反映キー, 状態管理, 状管理Ｗ, 発行依頼, 依頼指示, CD版数, 次発年度, 期中異動,
        登録日付, 選手身長, 選手体重, 選手血液, 選手足長, 機密保護, 氏名編集, 氏名境界, 選手国籍;
    qint16 申請ステータス = 0;
    FieldValue 予備２０, エクスポート日付, 異動済み;
};

// Records are large: lists of them grow by moving their bytes, not field by field.
Q_DECLARE_TYPEINFO(TeamRecord, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SwimmerRecord, Q_RELOCATABLE_TYPE);

// A condition on a date column held as text.
struct DateRange {
    QString Exact;
    QString From;
    QString To;
    bool Inclusive = false;
};

// A condition on a six-flag column: positions 1 to 6 (競泳, 飛込, 水球, シンクロ,
// 日本泳法, OWS), ignored unless Enabled.
struct DisciplineFilter {
    std::array<bool, 6> Flags{};
    bool Enabled = false;
};

// Which organisation rows a load reads and a stamp changes. Nothing set: every row.
struct TeamCriteria {
    QString 団体番号;
    QString 団体名;                          // matched as a part of the name
    DisciplineFilter 種別;
    DateRange 登録日付;
    FieldValue 申請ステータス;               // unset: no condition
    bool NotExportedOnly = false;
};

// Which athlete rows a load reads and a stamp changes. Nothing set: every row.
struct SwimmerCriteria {
    QString 登録番号;
    QString 選手学種;
    QString 団体番号;
    QString 男女性別;
    QString 氏名漢字;                        // matched as a part of the name
    DateRange 登録日付;
    FieldValue 申請ステータス;               // unset: no condition
    ExportKeys Keys;
    qint16 TransferMode = 0;                 // 0 all, 1 not transferred out, 2 transferred out
};
