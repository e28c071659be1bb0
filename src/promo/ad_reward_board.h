#pragma once
// The persistent list behind the more-games board: one record per promoted app with its texts,
// store link, icon and install state, merged with the catalogue once per process and saved
// under "AdRewardSave".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "promo/ad_reward_save.h"

class SelfAdIconData;
class SelfAdUnitData;

/// What the board reads of the self-ad catalogue. The catalogue hands it in once it has been
/// read, just before it asks the board to merge (InitAds); until then the board sees none.
struct InstallAdCatalogue {
    std::function<bool()> inited;
    std::function<std::vector<std::shared_ptr<SelfAdUnitData>>()> GetAvailableInstallAds;
    std::function<std::shared_ptr<SelfAdIconData>(const std::string& appId)> GetRandomIcon;

    bool Ready() const { return inited && inited(); }
};

class AdRewardBoard : public Singleton<AdRewardBoard> {
  public:
    using RecordList = std::vector<std::shared_ptr<AdRewardSave>>;

    /// The board in display order; absent until loaded or built.
    std::optional<RecordList> adRewardSave;
    bool inited() const { return mInited; }
    InstallAdCatalogue catalogue;

    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// Starts the merge with the catalogue when the catalogue is ready.
    void InitAds();
    /// Re-reads the installed packages and moves records from state 1 to 2.
    void RefreshAllState();
    /// The records in state 1 or 2, shared; empty until the board and the catalogue are ready.
    RecordList GetAdRewardList() const;
    void OpenMarket(const std::string& appId, const std::string& url);
    void SetRewardGot(const std::string& appId);
    void Save();

    /// Fills the icon in; the board is written at the end of the frame, once for however many
    /// icons arrived in it.
    void OnAdIconDownload(const SelfAdIconData& adIcon);
    engine::Task AsyncInitAds();

  private:
    static std::shared_ptr<AdRewardSave> MakeRecord(const SelfAdUnitData& app,
                                                    const SelfAdIconData* icon);
    void PromoteInstalled();

    bool mInited = false;
    bool mSaveDue = false;  // changed since the last write; LateUpdate writes it
    int mIconListener = 0;
};
