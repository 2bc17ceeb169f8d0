#pragma once
// The telemetry event catalogue: 25 named events with typed parameters, each built and sent
// as one DynamicEvent. A text parameter is a pointer (null: missing text). Each operation
// throws TelemetryError at the first failure and then sends nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "services/DynamicEvent.hpp"

struct EventDescription {
    const char* name;
    /// Parameter kinds in order, as the library names them ("Int32", "GUID", ...).
    std::vector<const char*> kinds;
};

class Events {
public:
    static void SendAchievementUnlocked(const std::string* UserId, const Guid16& PlayerSessionId,
                                        int32_t UnlockId);
    static void SendBestTimeInLevel7(const std::string* UserId, const Guid16& PlayerSessionId, int32_t Time);
    static void SendEnemyDefeated(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                  const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                  int32_t DifficultyLevelId, const Guid16& RoundId, int32_t PlayerRoleId,
                                  int32_t PlayerWeaponId, int32_t EnemyRoleId, int32_t KillTypeId,
                                  float LocationX, float LocationY, float LocationZ, int32_t EnemyWeaponId);
    static void SendGameProgress(const std::string* UserId, const Guid16& PlayerSessionId,
                                 float CompletionPercent);
    static void SendItemAcquired(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                 const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                 int32_t DifficultyLevelId, int32_t ItemId, int32_t AcquisitionMethodId,
                                 float LocationX, float LocationY, float LocationZ);
    static void SendItemUsed(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                             const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                             int32_t DifficultyLevelId, int32_t ItemId, float LocationX, float LocationY,
                             float LocationZ);
    static void SendMediaUsage(const std::string* AppSessionId, const std::string* AppSessionStartDateTime,
                               uint32_t UserIdType, const std::string* UserId,
                               const std::string* SubscriptionTierType, const std::string* SubscriptionTier,
                               const std::string* MediaType, const std::string* ProviderId,
                               const std::string* ProviderMediaId, const std::string* ProviderMediaInstanceId,
                               const Guid16& BingId, uint64_t MediaLengthMs, uint32_t MediaControlAction,
                               float PlaybackSpeed, uint64_t MediaPositionMs, uint64_t PlaybackDurationMs,
                               const std::string* AcquisitionType, const std::string* AcquisitionContext,
                               const std::string* AcquisitionContextType,
                               const std::string* AcquisitionContextId, int32_t PlaybackIsStream,
                               int32_t PlaybackIsTethered, const std::string* MarketplaceLocation,
                               const std::string* ContentLocale, float TimeZoneOffset, uint32_t ScreenState);
    static void SendMultiplayerRoundEnd(const std::string* UserId, const Guid16& RoundId, int32_t SectionId,
                                        const Guid16& PlayerSessionId,
                                        const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                        int32_t MatchTypeId, int32_t DifficultyLevelId, float TimeInSeconds,
                                        int32_t ExitStatusId);
    static void SendMultiplayerRoundStart(const std::string* UserId, const Guid16& RoundId, int32_t SectionId,
                                          const Guid16& PlayerSessionId,
                                          const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                          int32_t MatchTypeId, int32_t DifficultyLevelId);
    static void SendObjectiveEnd(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                 const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                 int32_t DifficultyLevelId, int32_t ObjectiveId, int32_t ExitStatusId);
    static void SendObjectiveStart(const std::string* UserId, int32_t SectionId,
                                   const Guid16& PlayerSessionId, const std::string* MultiplayerCorrelationId,
                                   int32_t GameplayModeId, int32_t DifficultyLevelId, int32_t ObjectiveId);
    static void SendPageAction(const std::string* UserId, const Guid16& PlayerSessionId, int32_t ActionTypeId,
                               int32_t ActionInputMethodId, const std::string* Page,
                               const std::string* TemplateId, const std::string* DestinationPage,
                               const std::string* Content);
    static void SendPageView(const std::string* UserId, const Guid16& PlayerSessionId,
                             const std::string* Page, const std::string* RefererPage, int32_t PageTypeId,
                             const std::string* PageTags, const std::string* TemplateId,
                             const std::string* Content);
    static void SendPlayerDefeated(const std::string* UserId, int32_t SectionId,
                                   const Guid16& PlayerSessionId, const std::string* MultiplayerCorrelationId,
                                   int32_t GameplayModeId, int32_t DifficultyLevelId, const Guid16& RoundId,
                                   int32_t PlayerRoleId, int32_t PlayerWeaponId, int32_t EnemyRoleId,
                                   int32_t EnemyWeaponId, float LocationX, float LocationY, float LocationZ);
    static void SendPlayerSessionEnd(const std::string* UserId, const Guid16& PlayerSessionId,
                                     const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                     int32_t DifficultyLevelId, int32_t ExitStatusId);
    static void SendPlayerSessionPause(const std::string* UserId, const Guid16& PlayerSessionId,
                                       const std::string* MultiplayerCorrelationId);
    static void SendPlayerSessionResume(const std::string* UserId, const Guid16& PlayerSessionId,
                                        const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                        int32_t DifficultyLevelId);
    static void SendPlayerSessionStart(const std::string* UserId, const Guid16& PlayerSessionId,
                                       const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                       int32_t DifficultyLevelId);
    static void SendPlayerSpawned(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                  const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                  int32_t DifficultyLevelId, const Guid16& RoundId, int32_t PlayerRoleId,
                                  float LocationX, float LocationY, float LocationZ);
    static void SendPuzzleSolved(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                 const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                 int32_t DifficultyLevelId, float TimeInSeconds);
    static void SendSectionEnd(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                               const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                               int32_t DifficultyLevelId, int32_t ExitStatusId);
    static void SendSectionStart(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                 const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                 int32_t DifficultyLevelId);
    static void SendSwimDistance(const std::string* UserId, const Guid16& PlayerSessionId, float Distance);
    static void SendTotalPlayedMinutes(const std::string* UserId, const Guid16& PlayerSessionId,
                                       int32_t Minutes);
    static void SendViewOffer(const std::string* UserId, const Guid16& PlayerSessionId,
                              const Guid16& OfferGuid, const Guid16& ProductGuid);

    /// Every event of the catalogue, in the order above.
    static const std::vector<EventDescription>& catalogue();
};
