/*
 * Sends each kind of telemetry event with one call: a method hands send() the event's name and a
 * lambda that adds the arguments in a fixed order. send() creates the DynamicEvent, runs the
 * lambda and sends; on a failure it releases the handle and rethrows, so callers must expect a
 * TelemetryError whenever the library or its manifest is absent. Events that open with the same
 * six section parameters add them through addSectionParams(). catalogue() holds the same names and
 * type sequences as data, so a changed parameter list must be changed in both places.
 */
#include "services/Events.hpp"

namespace {

/// An event that failed is released before the failure goes on to the caller.
template <class Fill>
void send(const char* name, Fill fill) {
    // Created outside the try block: if the constructor throws, there is no handle to release yet
    // and the error goes straight to the caller.
    DynamicEvent e(name);
    try {
        fill(e);
        // Reached only when fill() added every parameter, since a refused one throws. A partly
        // filled event is therefore never written.
        e.Send();
    } catch (...) {
        e.Dispose();
        // The bare throw passes on the original exception with its type and message, also when it
        // is not a TelemetryError, such as a failed allocation during text conversion.
        throw;
    }
}

/// The six parameters that open every in-section event, in the manifest's order.
void addSectionParams(DynamicEvent& e, const std::string* userId, int32_t sectionId,
                      const Guid16& playerSessionId, const std::string* multiplayerCorrelationId,
                      int32_t gameplayModeId, int32_t difficultyLevelId) {
    // The type sequence is text, Int32, GUID, text, Int32, Int32, and it must match the first six
    // entries of each catalogue row whose event uses this helper. Either text may be null, which
    // reaches the library as a null pointer.
    e.AddParamUnicodeString(userId);
    e.AddParamInt32(sectionId);
    e.AddParamGUID(playerSessionId);
    e.AddParamUnicodeString(multiplayerCorrelationId);
    // The mode and the difficulty are both Int32, so swapping them would still fit the catalogue
    // and go unnoticed there.
    e.AddParamInt32(gameplayModeId);
    e.AddParamInt32(difficultyLevelId);
}

}  // namespace

void Events::SendAchievementUnlocked(const std::string* UserId, const Guid16& PlayerSessionId,
                                     int32_t UnlockId) {
    // Capturing by reference is enough here and in the methods below, because send() runs the
    // lambda before it returns and does not keep it.
    send("AchievementUnlocked", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamInt32(UnlockId);
    });
}

// The level is part of the event's name, so another level would need an event and a catalogue row
// of its own. The time goes out as an Int32, unlike the Float seconds of PuzzleSolved.
void Events::SendBestTimeInLevel7(const std::string* UserId, const Guid16& PlayerSessionId, int32_t Time) {
    send("BestTimeInLevel7", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamInt32(Time);
    });
}

void Events::SendEnemyDefeated(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                               const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                               int32_t DifficultyLevelId, const Guid16& RoundId, int32_t PlayerRoleId,
                               int32_t PlayerWeaponId, int32_t EnemyRoleId, int32_t KillTypeId,
                               float LocationX, float LocationY, float LocationZ, int32_t EnemyWeaponId) {
    send("EnemyDefeated", [&](DynamicEvent& e) {
        // Parameters 1 to 6; the nine added below bring the event to the fifteen types of its
        // catalogue row.
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        e.AddParamGUID(RoundId);
        // Four Int32 values in a row: player role, player weapon, enemy role, kill type. Only
        // their order tells them apart, so the argument order has to be kept exactly.
        e.AddParamInt32(PlayerRoleId);
        e.AddParamInt32(PlayerWeaponId);
        e.AddParamInt32(EnemyRoleId);
        e.AddParamInt32(KillTypeId);
        e.AddParamFloat(LocationX);
        e.AddParamFloat(LocationY);
        e.AddParamFloat(LocationZ);
        // The enemy's weapon comes last here, after the location. PlayerDefeated places it before
        // the location, so the two bodies cannot be merged as they stand.
        e.AddParamInt32(EnemyWeaponId);
    });
}

void Events::SendGameProgress(const std::string* UserId, const Guid16& PlayerSessionId,
                              float CompletionPercent) {
    send("GameProgress", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        // Passed on unchanged, with no clamping or scaling; the caller decides the range.
        e.AddParamFloat(CompletionPercent);
    });
}

void Events::SendItemAcquired(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                              const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                              int32_t DifficultyLevelId, int32_t ItemId, int32_t AcquisitionMethodId,
                              float LocationX, float LocationY, float LocationZ) {
    send("ItemAcquired", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // The item and the way it was acquired are parameters 7 and 8, ahead of the three location
        // floats, which makes eleven in all.
        e.AddParamInt32(ItemId);
        e.AddParamInt32(AcquisitionMethodId);
        e.AddParamFloat(LocationX);
        e.AddParamFloat(LocationY);
        e.AddParamFloat(LocationZ);
    });
}

void Events::SendItemUsed(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                          const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                          int32_t DifficultyLevelId, int32_t ItemId, float LocationX, float LocationY,
                          float LocationZ) {
    send("ItemUsed", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // The same layout as ItemAcquired without the acquisition method, so the location starts
        // at parameter 8 instead of 9 and the event has ten parameters.
        e.AddParamInt32(ItemId);
        e.AddParamFloat(LocationX);
        e.AddParamFloat(LocationY);
        e.AddParamFloat(LocationZ);
    });
}

void Events::SendMediaUsage(const std::string* AppSessionId, const std::string* AppSessionStartDateTime,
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
                            const std::string* ContentLocale, float TimeZoneOffset, uint32_t ScreenState) {
    // The longest event, with 26 parameters, and the only one that uses UInt32 and UInt64. A
    // library without those two functions therefore fails this event alone. It shares no opening
    // with the others: the application session comes first and the user id is only the fourth
    // parameter.
    send("MediaUsage", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(AppSessionId);
        e.AddParamUnicodeString(AppSessionStartDateTime);
        // Unsigned, unlike the Int32 ids of the other events. Changing it to AddParamInt32 would
        // call a different library function and break the match with the catalogue.
        e.AddParamUInt32(UserIdType);
        e.AddParamUnicodeString(UserId);
        // Parameters 5 to 10 are six texts in a row. Nothing in their types shows a swapped pair,
        // so compare them by name with the signature when editing.
        e.AddParamUnicodeString(SubscriptionTierType);
        e.AddParamUnicodeString(SubscriptionTier);
        e.AddParamUnicodeString(MediaType);
        e.AddParamUnicodeString(ProviderId);
        e.AddParamUnicodeString(ProviderMediaId);
        e.AddParamUnicodeString(ProviderMediaInstanceId);
        e.AddParamGUID(BingId);
        // The length, the position and the playback duration are 64-bit values. The control action
        // and the speed stand between the length and the other two, so the three cannot be
        // grouped.
        e.AddParamUInt64(MediaLengthMs);
        e.AddParamUInt32(MediaControlAction);
        e.AddParamFloat(PlaybackSpeed);
        e.AddParamUInt64(MediaPositionMs);
        e.AddParamUInt64(PlaybackDurationMs);
        e.AddParamUnicodeString(AcquisitionType);
        e.AddParamUnicodeString(AcquisitionContext);
        e.AddParamUnicodeString(AcquisitionContextType);
        e.AddParamUnicodeString(AcquisitionContextId);
        // These two flags travel as Int32, not as a boolean type, since DynamicEvent has no
        // boolean parameter. The values are not reduced to 0 or 1 here.
        e.AddParamInt32(PlaybackIsStream);
        e.AddParamInt32(PlaybackIsTethered);
        e.AddParamUnicodeString(MarketplaceLocation);
        e.AddParamUnicodeString(ContentLocale);
        e.AddParamFloat(TimeZoneOffset);
        e.AddParamUInt32(ScreenState);
    });
}

void Events::SendMultiplayerRoundEnd(const std::string* UserId, const Guid16& RoundId, int32_t SectionId,
                                     const Guid16& PlayerSessionId,
                                     const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                     int32_t MatchTypeId, int32_t DifficultyLevelId, float TimeInSeconds,
                                     int32_t ExitStatusId) {
    send("MultiplayerRoundEnd", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        // The round id comes second, before the section id, and the match type sits between the
        // mode and the difficulty. That is why addSectionParams() cannot open this event, although
        // it carries all six of the section values.
        e.AddParamGUID(RoundId);
        e.AddParamInt32(SectionId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(MultiplayerCorrelationId);
        e.AddParamInt32(GameplayModeId);
        e.AddParamInt32(MatchTypeId);
        e.AddParamInt32(DifficultyLevelId);
        // The duration and the exit status are the two parameters that the start event lacks; they
        // bring the total from eight to ten.
        e.AddParamFloat(TimeInSeconds);
        e.AddParamInt32(ExitStatusId);
    });
}

void Events::SendMultiplayerRoundStart(const std::string* UserId, const Guid16& RoundId, int32_t SectionId,
                                       const Guid16& PlayerSessionId,
                                       const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                       int32_t MatchTypeId, int32_t DifficultyLevelId) {
    // Matches the first eight parameters of MultiplayerRoundEnd in order and type. A change to
    // this shared opening has to be made in both methods and in both catalogue rows.
    send("MultiplayerRoundStart", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(RoundId);
        e.AddParamInt32(SectionId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(MultiplayerCorrelationId);
        e.AddParamInt32(GameplayModeId);
        e.AddParamInt32(MatchTypeId);
        e.AddParamInt32(DifficultyLevelId);
    });
}

void Events::SendObjectiveEnd(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                              const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                              int32_t DifficultyLevelId, int32_t ObjectiveId, int32_t ExitStatusId) {
    send("ObjectiveEnd", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // Objective and exit status are parameters 7 and 8, both Int32, so the catalogue would not
        // reveal a swap.
        e.AddParamInt32(ObjectiveId);
        e.AddParamInt32(ExitStatusId);
    });
}

void Events::SendObjectiveStart(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                int32_t DifficultyLevelId, int32_t ObjectiveId) {
    send("ObjectiveStart", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // One parameter after the shared six, seven in all. ObjectiveEnd has the same seven and
        // then adds the exit status.
        e.AddParamInt32(ObjectiveId);
    });
}

void Events::SendPageAction(const std::string* UserId, const Guid16& PlayerSessionId, int32_t ActionTypeId,
                            int32_t ActionInputMethodId, const std::string* Page,
                            const std::string* TemplateId, const std::string* DestinationPage,
                            const std::string* Content) {
    send("PageAction", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        // The action and its input method come before the texts. In PageView the single Int32
        // stands between texts instead, so the two page events differ in layout although both have
        // eight parameters.
        e.AddParamInt32(ActionTypeId);
        e.AddParamInt32(ActionInputMethodId);
        // Four texts close the event: page, template, destination, content. Each may be null; a
        // missing one must still be added, because leaving it out would shift the later ones
        // forward by a place.
        e.AddParamUnicodeString(Page);
        e.AddParamUnicodeString(TemplateId);
        e.AddParamUnicodeString(DestinationPage);
        e.AddParamUnicodeString(Content);
    });
}

void Events::SendPageView(const std::string* UserId, const Guid16& PlayerSessionId, const std::string* Page,
                          const std::string* RefererPage, int32_t PageTypeId, const std::string* PageTags,
                          const std::string* TemplateId, const std::string* Content) {
    send("PageView", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(Page);
        e.AddParamUnicodeString(RefererPage);
        // The page type splits the texts: the page and its referrer come before it, the tags,
        // template and content after it. Moving it would put an Int32 where the catalogue has a
        // text.
        e.AddParamInt32(PageTypeId);
        e.AddParamUnicodeString(PageTags);
        e.AddParamUnicodeString(TemplateId);
        e.AddParamUnicodeString(Content);
    });
}

void Events::SendPlayerDefeated(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                                const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                int32_t DifficultyLevelId, const Guid16& RoundId, int32_t PlayerRoleId,
                                int32_t PlayerWeaponId, int32_t EnemyRoleId, int32_t EnemyWeaponId,
                                float LocationX, float LocationY, float LocationZ) {
    send("PlayerDefeated", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // Eight parameters follow the shared six, fourteen in all. That is one fewer than
        // EnemyDefeated, which also carries a kill type.
        e.AddParamGUID(RoundId);
        e.AddParamInt32(PlayerRoleId);
        e.AddParamInt32(PlayerWeaponId);
        e.AddParamInt32(EnemyRoleId);
        // All four ids stand together before the location here, with the enemy's weapon directly
        // after the enemy's role.
        e.AddParamInt32(EnemyWeaponId);
        e.AddParamFloat(LocationX);
        e.AddParamFloat(LocationY);
        e.AddParamFloat(LocationZ);
    });
}

void Events::SendPlayerSessionEnd(const std::string* UserId, const Guid16& PlayerSessionId,
                                  const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                  int32_t DifficultyLevelId, int32_t ExitStatusId) {
    // The session events have no section id, so their parameters are added directly: with
    // addSectionParams() an Int32 would land second, where the catalogue has the session GUID.
    send("PlayerSessionEnd", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(MultiplayerCorrelationId);
        e.AddParamInt32(GameplayModeId);
        e.AddParamInt32(DifficultyLevelId);
        // The exit status is the sixth parameter; the five before it are those of
        // PlayerSessionStart.
        e.AddParamInt32(ExitStatusId);
    });
}

void Events::SendPlayerSessionPause(const std::string* UserId, const Guid16& PlayerSessionId,
                                    const std::string* MultiplayerCorrelationId) {
    // The shortest session event: it stops after the correlation id and sends neither mode nor
    // difficulty, which the resume event carries again.
    send("PlayerSessionPause", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(MultiplayerCorrelationId);
    });
}

void Events::SendPlayerSessionResume(const std::string* UserId, const Guid16& PlayerSessionId,
                                     const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                     int32_t DifficultyLevelId) {
    // The same five parameters as PlayerSessionStart, so only the event's name tells a resumed
    // session from a new one.
    send("PlayerSessionResume", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(MultiplayerCorrelationId);
        e.AddParamInt32(GameplayModeId);
        e.AddParamInt32(DifficultyLevelId);
    });
}

void Events::SendPlayerSessionStart(const std::string* UserId, const Guid16& PlayerSessionId,
                                    const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                                    int32_t DifficultyLevelId) {
    // The session id is supplied by the caller and not created here. For later events to be
    // matched with this one, the caller has to pass them the same value.
    send("PlayerSessionStart", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamUnicodeString(MultiplayerCorrelationId);
        e.AddParamInt32(GameplayModeId);
        e.AddParamInt32(DifficultyLevelId);
    });
}

void Events::SendPlayerSpawned(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                               const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                               int32_t DifficultyLevelId, const Guid16& RoundId, int32_t PlayerRoleId,
                               float LocationX, float LocationY, float LocationZ) {
    send("PlayerSpawned", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // The round id, one role and the location make eleven parameters. No weapon is sent, so
        // the floats begin at parameter 9, compared with 12 in PlayerDefeated.
        e.AddParamGUID(RoundId);
        e.AddParamInt32(PlayerRoleId);
        e.AddParamFloat(LocationX);
        e.AddParamFloat(LocationY);
        e.AddParamFloat(LocationZ);
    });
}

void Events::SendPuzzleSolved(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                              const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                              int32_t DifficultyLevelId, float TimeInSeconds) {
    send("PuzzleSolved", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        // Seconds as a Float, so fractions are kept; this is the seventh and last parameter.
        e.AddParamFloat(TimeInSeconds);
    });
}

void Events::SendSectionEnd(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                            const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                            int32_t DifficultyLevelId, int32_t ExitStatusId) {
    // Like SectionStart plus an exit status. No duration is sent, so it would have to come from
    // the times of the two events.
    send("SectionEnd", [&](DynamicEvent& e) {
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
        e.AddParamInt32(ExitStatusId);
    });
}

void Events::SendSectionStart(const std::string* UserId, int32_t SectionId, const Guid16& PlayerSessionId,
                              const std::string* MultiplayerCorrelationId, int32_t GameplayModeId,
                              int32_t DifficultyLevelId) {
    send("SectionStart", [&](DynamicEvent& e) {
        // The shared six are the whole event. A parameter added to addSectionParams() would
        // therefore lengthen this event too, along with each of the others that use the helper.
        addSectionParams(e, UserId, SectionId, PlayerSessionId, MultiplayerCorrelationId, GameplayModeId,
                         DifficultyLevelId);
    });
}

void Events::SendSwimDistance(const std::string* UserId, const Guid16& PlayerSessionId, float Distance) {
    // User, session and one Float, the same types as GameProgress. Only the event's name separates
    // the two, so the name passed to send() must be right.
    send("SwimDistance", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        e.AddParamFloat(Distance);
    });
}

void Events::SendTotalPlayedMinutes(const std::string* UserId, const Guid16& PlayerSessionId,
                                    int32_t Minutes) {
    send("TotalPlayedMinutes", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        // Whole minutes as an Int32; a caller that counts in seconds has to convert first.
        e.AddParamInt32(Minutes);
    });
}

void Events::SendViewOffer(const std::string* UserId, const Guid16& PlayerSessionId, const Guid16& OfferGuid,
                           const Guid16& ProductGuid) {
    send("ViewOffer", [&](DynamicEvent& e) {
        e.AddParamUnicodeString(UserId);
        e.AddParamGUID(PlayerSessionId);
        // The offer comes before the product. Both are GUIDs, as is the session id before them, so
        // a mix-up would pass by type.
        e.AddParamGUID(OfferGuid);
        e.AddParamGUID(ProductGuid);
    });
}

const std::vector<EventDescription>& Events::catalogue() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Rows are in alphabetical order of the event names. The type words are the same
    // ones DynamicEvent puts into its refusal messages, and each row lists them in the order the
    // matching method adds its parameters: SwimDistance, for example, adds a text, a GUID and a
    // float, and its row reads "UnicodeString", "GUID", "Float".
    static const std::vector<EventDescription> events{
        {"AchievementUnlocked", {"UnicodeString", "GUID", "Int32"}},
        {"BestTimeInLevel7", {"UnicodeString", "GUID", "Int32"}},
        {"EnemyDefeated",
         {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "GUID", "Int32", "Int32",
          "Int32", "Int32", "Float", "Float", "Float", "Int32"}},
        {"GameProgress", {"UnicodeString", "GUID", "Float"}},
        {"ItemAcquired",
         {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32", "Int32", "Float",
          "Float", "Float"}},
        {"ItemUsed",
         {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32", "Float", "Float",
          "Float"}},
        {"MediaUsage", {"UnicodeString", "UnicodeString", "UInt32",        "UnicodeString", "UnicodeString",
                        "UnicodeString", "UnicodeString", "UnicodeString", "UnicodeString", "UnicodeString",
                        "GUID",          "UInt64",        "UInt32",        "Float",         "UInt64",
                        "UInt64",        "UnicodeString", "UnicodeString", "UnicodeString", "UnicodeString",
                        "Int32",         "Int32",         "UnicodeString", "UnicodeString", "Float",
                        "UInt32"}},
        {"MultiplayerRoundEnd",
         {"UnicodeString", "GUID", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32", "Float",
          "Int32"}},
        {"MultiplayerRoundStart",
         {"UnicodeString", "GUID", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32"}},
        {"ObjectiveEnd",
         {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32", "Int32"}},
        {"ObjectiveStart", {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32"}},
        {"PageAction",
         {"UnicodeString", "GUID", "Int32", "Int32", "UnicodeString", "UnicodeString", "UnicodeString",
          "UnicodeString"}},
        {"PageView",
         {"UnicodeString", "GUID", "UnicodeString", "UnicodeString", "Int32", "UnicodeString",
          "UnicodeString", "UnicodeString"}},
        {"PlayerDefeated",
         {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "GUID", "Int32", "Int32",
          "Int32", "Int32", "Float", "Float", "Float"}},
        {"PlayerSessionEnd", {"UnicodeString", "GUID", "UnicodeString", "Int32", "Int32", "Int32"}},
        {"PlayerSessionPause", {"UnicodeString", "GUID", "UnicodeString"}},
        {"PlayerSessionResume", {"UnicodeString", "GUID", "UnicodeString", "Int32", "Int32"}},
        {"PlayerSessionStart", {"UnicodeString", "GUID", "UnicodeString", "Int32", "Int32"}},
        {"PlayerSpawned",
         {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "GUID", "Int32", "Float",
          "Float", "Float"}},
        {"PuzzleSolved", {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Float"}},
        {"SectionEnd", {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32", "Int32"}},
        {"SectionStart", {"UnicodeString", "Int32", "GUID", "UnicodeString", "Int32", "Int32"}},
        {"SwimDistance", {"UnicodeString", "GUID", "Float"}},
        {"TotalPlayedMinutes", {"UnicodeString", "GUID", "Int32"}},
        {"ViewOffer", {"UnicodeString", "GUID", "GUID", "GUID"}},
    };
    return events;
}
