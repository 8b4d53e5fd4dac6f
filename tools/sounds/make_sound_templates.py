#!/usr/bin/env python3
"""Writes the sound carriers under assets/templates/prefabs/Sounds/: small objects that play one
clip of assets/sounds/ when they appear and remove themselves once it has finished. Effects that
should be heard (muzzle flashes, impacts, blood, death puffs) hold one of these as a child; a
behaviour with a sound field of its own spawns one directly. The music carriers loop for as long
as they exist. Run from anywhere; the output is committed."""
import json
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

generated.start("tools/sounds/make_sound_templates.py")

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def clip_seconds(clip):
    """Length of a WAV of assets/sounds/, read from its header."""
    with open(os.path.join(ROOT, "sounds", clip + ".wav"), "rb") as f:
        data = f.read()
    pos, rate, block, frames = 12, None, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if tag == b"fmt ":
            _, channels, rate, _, block = struct.unpack("<HHIIH", data[pos + 8:pos + 22])
        elif tag == b"data":
            frames = size // block
        pos += 8 + size + (size & 1)
    return frames / rate


def write(name, obj, comment):
    path = os.path.join(ROOT, "templates", "prefabs", "Sounds", name + ".json")
    generated.emit(path, generated.header() + f"\n// {comment}\n" + json.dumps(obj, indent=1) + "\n")


# Hits can come on every physics step (a beam held on an enemy): they sound a few times a second.
GAPS = {"bullet_hit_enemy": 0.15, "bullet_hit_wall": 0.1, "bullet_hit_dirt": 0.1}


def one_shot(name, clip, volume, comment):
    # A little longer than the clip, so that its end is never cut off.
    life = round(clip_seconds(clip) + 0.1, 2)
    source = {"type": "AudioSource", "clip": clip, "volume": volume}
    if clip in GAPS:
        source["repeatGap"] = GAPS[clip]
    write(name, {"name": name, "components": [source, {"type": "DestroyAfter", "seconds": life}]}, comment)


def music(name, clip, volume, comment):
    write(name, {"name": name, "components": [
        {"type": "AudioSource", "clip": clip, "volume": volume, "loop": True}]}, comment)


# Volumes: shots sit under the hits and pickups, since they are the most frequent; fast guns
# (rifle, SMG, rapid charger) are quieter still. Nothing repeats faster than the audio engine's
# repeat gap.
SOUNDS = [
    # shots, one per gun family
    ("Shot Pistol", "pistol", 0.5, "A pistol shot."),
    ("Shot Revolver", "revolver", 0.6, "A revolver shot."),
    ("Shot Rifle", "rifle", 0.45, "A rifle shot: short, for fast fire."),
    ("Shot SMG", "rifle", 0.35, "An SMG shot: the rifle's crack, quieter for its rate."),
    ("Shot Burst", "burst", 0.45, "One round of a burst."),
    ("Shot Shotgun", "shotgun", 0.65, "A shotgun blast."),
    ("Shot Charged", "charged_shot", 0.65, "A charged gun's released blast."),
    ("Shot Rocket", "rocket", 0.55, "A rocket leaving its launcher."),
    ("Shot Ice", "ice", 0.5, "An ice shard."),
    ("Shot Boomerang", "boomerang", 0.5, "A boomerang thrown."),
    ("Shot Flame", "flame", 0.22, "A puff of the flamethrower: the roar overlaps while it is held."),
    ("Empty Click", "empty_click", 0.6, "Trying to fire with no ammunition."),
    # hits
    ("Hit Enemy", "bullet_hit_enemy", 0.7, "A bullet hitting an enemy."),
    ("Hit Wall", "bullet_hit_wall", 0.35, "A bullet hitting rock."),
    ("Hit Dirt", "bullet_hit_dirt", 0.55, "A bullet hitting dirt."),
    ("Boom", "explosion", 0.7, "An explosion."),
    ("Mini Boss Roar", "miniboss_roar", 0.7, "A mini boss lunging."),
    ("Mini Boss Death", "miniboss_death", 0.8, "A mini boss falling."),
    # enemies
    ("Enemy Death 1", "enemy_death_1", 0.7, "An enemy dying: a warble and a poof."),
    ("Enemy Death 2", "enemy_death_2", 0.7, "An enemy dying: a pop and a splat."),
    ("Enemy Death 3", "enemy_death_3", 0.7, "A bug or a machine dying: a crunchy rattle."),
    ("Slime Death", "slime_squish", 0.75, "A slime bursting."),
    ("Enemy Shot", "enemy_shoot", 0.5, "An enemy firing."),
    ("Boss Roar", "boss_roar", 0.8, "A boss entering or changing phase."),
    ("Boss Slam", "boss_slam", 0.8, "A boss's fist or body hitting the floor."),
    ("Boss Crumble", "boss_crumble", 0.8, "A boss falling apart."),
    ("Boss Shriek", "boss_shriek", 0.8, "The last boss waking or breaking."),
    # pickups
    ("Pickup Coin", "coin", 0.6, "A coin collected."),
    ("Pickup Gem", "gem", 0.6, "A gem collected."),
    ("Pickup Key", "key", 0.7, "A key collected."),
    ("Pickup Parts", "parts", 0.6, "Machine parts collected."),
    ("Pickup Heart", "heart", 0.7, "A heart collected."),
    ("Pickup Ammo", "ammo", 0.7, "Ammunition collected."),
    ("Pickup Gun", "gun_pickup", 0.7, "A new gun collected."),
    ("Level Up", "level_up", 0.6, "A level up or an upgrade."),
    # the player
    ("Dash", "dash", 0.6, "The player's dash."),
    ("Player Hurt", "player_hurt", 0.8, "The player taking damage."),
    ("Player Death", "death", 0.8, "The player dying."),
    ("Revive", "revive", 0.7, "The player revived."),
    ("Ultimate", "ultimate", 0.8, "An ultimate unleashed."),
    ("Ground Crack", "rumble", 0.75, "The ground cracking under a shock or a burrow."),
    ("Decoy Pop", "decoy", 0.6, "A decoy popping up."),
    ("Footstep 1", "footstep_1", 0.3, "One footstep."),
    ("Footstep 2", "footstep_2", 0.3, "The other foot."),
    # world
    ("Exit Enter", "exit_enter", 0.7, "Stepping into the exit."),
    ("Door Locked", "door_locked", 0.7, "A locked door rattling."),
]

for name, clip, volume, comment in SOUNDS:
    one_shot(name, clip, volume, comment)

music("Music Level", "music_level", 0.4, "A level's music, looping while this object is active.")
music("Music Camp", "music_camp", 0.45, "The camp's music, looping while this object is active.")
sys.exit(generated.finish())
