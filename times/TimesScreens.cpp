#include "TimesScreens.h"

#include "FormKRNTIM1.h"
#include "FormKRNTIM2.h"
#include "FormKRNTIM3.h"
#include "FormKRNTIM4.h"
#include "FormTIMFIRST.h"
#include "FormTIMHELP.h"
#include "Forms.h"
#include "Navigation.h"
#include "TimesUi.h"

namespace TimesScreens {
namespace {

template <class T>
void add(const QString& id, const QString& caption)
{
    Navigation::add(id, caption, [] {
        Forms::showLoaded<T>();
        return true;
    });
}

} // namespace

void registerAll()
{
    add<FormKRNTIM1>(TimesScreenId::Lookup, QStringLiteral("記録管理確認・追加機能"));
    add<FormKRNTIM2>(TimesScreenId::Accumulation, QStringLiteral("記録抽出処理"));
    add<FormKRNTIM4>(TimesScreenId::Extracted, QStringLiteral("抽出内容一覧照会"));
    Navigation::add(TimesScreenId::Contests, QStringLiteral("大会データ（情報）管理"), [] {
        const bool fresh = !Forms::isLoaded<FormKRNTIM3>();
        FormKRNTIM3& f = Forms::load<FormKRNTIM3>();
        if (fresh)
            if (const FormTIMFIRST* menu = Forms::find<FormTIMFIRST>())
                f.move(TimesUi::centredOn(*menu, f.size()));
        Forms::show(f);
        return true;
    });
    add<FormTIMHELP1>(TimesScreenId::LookupHelp, QStringLiteral("記録確認追加機能説明"));
    add<FormTIMHELP2>(TimesScreenId::AccumulationHelp, QStringLiteral("記録抽出処理機能説明"));
    add<FormTIMHELP3>(TimesScreenId::ContestsHelp, QStringLiteral("大会ﾃﾞｰﾀ（情報）管理操作説明"));
    add<FormTIMHELP4>(TimesScreenId::ContestFormat, QStringLiteral("大会ﾃﾞｰﾀ（情報）ﾃﾞｰﾀ管理ﾌｫｰﾏｯﾄ"));
}

} // namespace TimesScreens
