"""Builders shared by the talk scenes of levels five to seven."""


def add_next_cue(hud):
    """Puts a faint confirm-button picture beside the speaker's portrait of the hud's talk panel,
    so a new player knows a press brings the next line."""
    for child in hud["children"]:
        if child["name"] != "ToadTalk":
            continue
        child.setdefault("children", []).append(
            {"name": "Next", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                                      "anchoredPosition": [326, 218], "sizeDelta": [52, 52]},
             "components": [{"type": "Image", "raycastTarget": False, "sprite": "sprites/icons/key_space.svg",
                             "color": [1, 1, 1, 0.6]},
                            {"type": "ButtonIcon", "action": "Submit"}]})
    return hud
