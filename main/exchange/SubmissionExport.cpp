#include "SubmissionExport.h"

#include "MDataTransport.h"
#include "MFileManager.h"
#include "ExportRuns.h"
#include "StagedFiles.h"
#include "SubmissionSelection.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"

namespace SubmissionExport {

Notice noSwimmerChosen() { return Notice{QStringLiteral("競技者が選択されていません。"), MsgBox::Exclamation}; }

Notice Run(Kind kind, const QString& folder, const ExportKeys& keys, const QString& teamNo, bool withPrivate,
           bool startedWithTeamArg)
{
    // The version and organisation files carry the current organisation's record
    // and the export stamps it: without one nothing is written. The record is
    // found once, on the database the run holds to its end: every step below works
    // for that organisation, and no other program changes the record meanwhile.
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        return asNotice(TeamOnRecord::refusal(db, teamNo));
    if (keys.isEmpty())
        return noSwimmerChosen();
    const qint16 transfer = kind == Kind::Registration      ? MDataTransport::Registration
                            : kind == Kind::MidYearTransfer ? MDataTransport::MidYearTransfer
                                                            : MDataTransport::AnnualTransfer;
    // A number is one athlete's: a submission that would send one number for two
    // athletes (a database of an earlier version may hold such pairs) writes
    // nothing and names them.
    if (const QStringList lines = MDataTransport::SharedNumberSwimmers(keys, *team, transfer); !lines.isEmpty())
        return Notice{QStringLiteral("同じ登録番号を持つ競技者がいるため、データを作成できません (%1 件)。\r\n"
                                     "競技者登録で登録番号を確かめてから、もう一度実行してください。")
                              .arg(lines.size()) +
                          SwimmerValues::listedLines(lines),
                      MsgBox::Exclamation};
    StagedFiles files(ExportRuns::RunQuestion());
    if (kind == Kind::Registration) {
        // The federation cannot register an athlete without its kanji name, sex,
        // birth date and school category, nor one holding a value the athlete page
        // refuses: such athletes are named and nothing is written.
        if (const QStringList lines = MDataTransport::IncompleteSwimmers(keys, *team); !lines.isEmpty())
            return Notice{QStringLiteral("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、"
                                         "競技者登録で受け付けない値の競技者がいるため、"
                                         "登録データを作成できません (%1 名)。\r\n"
                                         "競技者登録で入力してから、もう一度実行してください。")
                                  .arg(lines.size()) +
                              SwimmerValues::listedSwimmers(lines),
                          MsgBox::Exclamation};
        // The version file goes in place with the data files, or not at all.
        try {
            MFileManager::WriteKrnVerDat(folder, startedWithTeamArg, files);
        } catch (const AppError& e) {
            throw AppError(e.number(), e.description() + QStringLiteral("\n") + files.restore(), e.source());
        }
        withPrivate = true;
    } else {
        // The receiving organisation's import holds every athlete to the athlete
        // page's rules: an athlete holding a value the page refuses is named and
        // nothing is written.
        if (const QStringList lines = MDataTransport::IncompleteSwimmers(keys, *team, transfer); !lines.isEmpty())
            return Notice{QStringLiteral("競技者登録で受け付けない値の競技者がいるため、異動データを作成できません (%1 名)。\r\n"
                                         "競技者登録で直してから、もう一度実行してください。")
                                  .arg(lines.size()) +
                              SwimmerValues::listedSwimmers(lines),
                          MsgBox::Exclamation};
    }
    if (MDataTransport::DTRNExport(folder, keys, *team, transfer, withPrivate, files)) {
        Notice done{QStringLiteral("FDへの書き出しを正常に終了しました"), MsgBox::Information};
        // The athletes the lists never offered for the registration: named, so
        // that none is left out unsaid.
        if (kind == Kind::Registration)
            if (const QStringList left = SubmissionSelection::UnofferedSwimmers(db, team->number()); !left.isEmpty()) {
                done.text += QStringLiteral("\r\n\r\n主副登録が 1 から 3 でないため、登録データに含めていない競技者がいます (%1 名)。\r\n"
                                            "競技者登録で主副登録を選んでから、もう一度実行してください。")
                                 .arg(left.size()) +
                             SwimmerValues::listedSwimmers(left);
                done.icon = MsgBox::Exclamation;
            }
        return done;
    }
    return Notice{QStringLiteral("FDへの書き出すデータがありません"), MsgBox::Exclamation};
}

} // namespace SubmissionExport
