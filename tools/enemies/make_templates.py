# Writes the enemy templates, their animator controllers, the shared effect and drop templates
# and the enemy test arena (assets/scenes/test/Enemies.json). Run from anywhere; edit here and
# run again rather than editing the JSON by hand.
import json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import generated  # noqa: E402
generated.start('tools/enemies/make_templates.py')
R=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
def w(path, obj, comment=None):
    generated.emit(path, generated.header()+'\n'+('// '+comment+'\n' if comment else '')+json.dumps(obj, indent=1)+'\n')
T=lambda p:{"template":p}
# ---- shared templates ----
def sprite_obj(name, frame, layer="Effects", comps=()):
    return {"name":name,"components":[{"type":"SpriteRenderer","sprite":frame,"sortingLayer":layer}]+list(comps)}
def oneshot(name, frames, rate=12):
    ctrl={"states":[{"name":name,"clip":{"sampleRate":rate,"tracks":[{"property":"sprite","frames":frames}]},
          "behaviours":[{"type":"DestroyOnExit"}] if False else [],
          "transitions":[]}]}
    return ctrl
P='prefabs/Enemies/Shared/'
def effect(name, frames, life, rate=12):
    w(f'{R}/animations/Enemies/Effects/{name}.controller.json', {"states":[{"name":name,"clip":{"sampleRate":rate,"tracks":[{"property":"sprite","frames":frames}]}}]})
    w(f'{R}/templates/{P}{name}.json', {"name":name,"components":[
        {"type":"SpriteRenderer","sprite":frames[0],"sortingLayer":"Effects"},
        {"type":"Animator","controller":f"Enemies/Effects/{name}"},
        {"type":"DestroyAfter","seconds":life}]})
effect('BloodRed',["BloodRed_0","BloodRed_1","BloodRed_2"],0.5)
effect('BloodGreen',["BloodGreen_0","BloodGreen_1","BloodGreen_2"],0.5)
effect('Explosion',["Explosion_0","Explosion_1","Explosion_2","Explosion_3","Explosion_4","Explosion_5"],0.5,15)
effect('Smoke',["Smoke_0","Smoke_1","Smoke_2","Smoke_3"],0.4)
effect('Spark',["Spark_0","Spark_1","Spark_2"],0.3,15)
# Effects that are heard: the picture above and a sound carrier of prefabs/Sounds/ under one
# parent that lasts as long as the longer of the two.
S='prefabs/Sounds/'
def voiced(name, visual, sound, life, comment):
    w(f'{R}/templates/{P}{name}.json',{"name":name,"components":[{"type":"DestroyAfter","seconds":life}],
      "children":[T(P+visual),T(S+sound)]},comment)
voiced('BloodRedHit','BloodRed','Hit Enemy',0.5,'Red blood with the thwack of a hit.')
voiced('BloodGreenHit','BloodGreen','Hit Enemy',0.5,'Green blood with the thwack of a hit.')
for i in (1,2,3):
    voiced(f'DeathPoof{i}','Smoke',f'Enemy Death {i}',0.6,'The puff an enemy leaves as it dies, with its death cry.')
voiced('DeathSlime','Smoke','Slime Death',0.5,'The puff a slime leaves as it bursts, with a squish.')
voiced('ExplosionBoom','Explosion','Boom',1.2,'An exploding enemy: the blast and its boom.')
# What exploding enemies and barrels leave: the blast and its boom, and a damage area that breaks
# the dirt round it and hurts what it covers in its first twentieth of a second.
def blast(name, comment, radius, fields):
    w(f'{R}/templates/{P}{name}.json',{"name":name,"components":[
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},
        {"type":"CircleCollider2D","radius":radius,"isTrigger":True},
        dict({"type":"DamageArea","explosiveRadius":radius,"knockbackForce":40,"knockbackDuration":0.1},**fields),
        {"type":"DestroyAfter","seconds":1.2}],
        "children":[dict(T(P+"ExplosionBoom"),transform={"scale":[radius,radius]})]},comment)
blast('EnemyBlast','An exploding enemy\'s blast: hurts and stuns the player, breaks dirt, spares enemies.',1.4,
      {"isEnemy":True,"stunDuration":0.3,"isShake2":True})
blast('BarrelBlast','A barrel going up: hurts the player and the enemies round it and breaks the dirt.',1.8,
      {"areaDmg":60,"stunDuration":0.5,"isShake2":True})
# which death cry each kind gives: bugs, bones and armour rattle, the soft ones pop
death_cry={"Slime":"DeathSlime","Bat":"DeathPoof1","Worm":"DeathPoof2","Beetle":"DeathPoof3",
           "Skeleton":"DeathPoof3","MoleRat":"DeathPoof2","Spitter":"DeathPoof2","Mimic":"DeathPoof1",
           "Ghost":"DeathPoof1","Crab":"DeathPoof3","Spider":"DeathPoof3",
           "Wisp":"DeathPoof1","Jelly":"DeathSlime","Hexer":"DeathPoof1","Moth":"DeathPoof2",
           "SporePod":"DeathPoof2","RatGunner":"DeathPoof3"}
# kinds whose attack animation fires shots: it switches on a child that plays the shot
shooters=("chaseshoot","gunner","volley","wander","split","caster","orbit")
# Coins and gems are the pickups' templates (tools/items/make_pickups.py).
COIN,GEM=T('prefabs/Items/Pickups/Coin'),T('prefabs/Items/Pickups/Gem')
# The enemy projectiles (EnemyOrb, EnemyOrbBig, EnemyArrow, EnemyAcid, EnemySpike, ...) are written by
# make_bullets.py.
# Numbers and labels are interface text on their own screen canvas; FloatingLabel keeps them over
# the point where they were spawned, drifting up and fading.
def label(name, text_color, size):
    return {"name":name,"components":[
        {"type":"RectTransform","sizeDelta":[160,40]},
        {"type":"Text","font":"Bold","fontSize":size,"alignment":"MiddleCenter",
         "horizontalOverflow":"Overflow","color":text_color}]}
def floating(name, life, labels, extra=(), rise=1.2):
    return {"name":name,"components":list(extra)+[
        {"type":"FloatingLabel","riseSpeed":rise,"fadeTime":life},{"type":"DestroyAfter","seconds":life}],
      "children":[{"name":"Canvas","components":[
        {"type":"Canvas","referenceResolution":[1280,720],"matchWidthOrHeight":1,"sortingOrder":5}],
        "children":labels}]}
w(f'{R}/templates/{P}DamageNumber.json',floating("DamageNumber",0.8,
    [label("Normal","#f5f1e6",22),label("Crit","#ffb02e",30)],
    [{"type":"DamageUI","damageNumber":"Canvas/Normal","critNumber":"Canvas/Crit"}]))
w(f'{R}/templates/{P}ExpLabel.json',floating("ExpLabel",1,[label("Label","#7fe0ff",20)],rise=2.4))
# The words a level-up leaves over the hero, in the player's language.
level_up=label("Label","#ffe45c",30)
level_up["components"].append({"type":"LocalizedText","key":"hud.levelUp"})
level_up_text=floating("LevelUpText",1.5,[level_up],rise=1.6)
level_up_text["children"].append(T(S+'Level Up'))
w(f'{R}/templates/prefabs/Player/LevelUpText.json',level_up_text,
  'The "level up" words a hero leaves where it stood as its character gains a level, with its chime.')

# ---- recoloured art ----
# The fire beetle is the beetle's drawing with its shell repainted in embers: the frames are
# copied under their own names and the shell colours redefined for that file only.
def recolour(src, dst, old_prefix, new_prefix, colours, comment):
    text=open(f'{R}/sprites/{src}').read()
    body=text[text.index('frame '):].replace(f'frame {old_prefix}_', f'frame {new_prefix}_')
    pal=''.join(f'  {c} {v}\n' for c,v in colours.items())
    generated.emit(f'{R}/sprites/{dst}', generated.header('#')+f'\n# {comment}\n# Drawn from {src}; run this script again after changing that.\n'
                   f'include palette.pal\npalette\n{pal}\n{body}')
recolour('beetle.sprite','fire_beetle.sprite','Beetle','FireBeetle',
         {"N":"#5a1a12","B":"#c2421c","u":"#f08a2a","a":"#ffd36b"},
         'Fire beetle: a swelling kamikaze that bursts into orbs.')

# ---- enemies ----
kinds = {
 # name: (sprite prefix, flags, extra)
 "Slime":("Slime",dict(shouldChasePlayer=True,isSlime=True,rangeToChasePlayer=8,moveSpeed=1.5,health=60,expPoints=3),"direct"),
 "Bat":("Bat",dict(shouldChasePlayer=True,rangeToChasePlayer=14,moveSpeed=3,health=40,expPoints=3),"path"),
 "Worm":("Worm_Head",dict(isAppear=True,shouldChasePlayer=True,rangeToChasePlayer=10,moveSpeed=2,health=80,expPoints=4),"appear"),
 "Beetle":("Beetle",dict(shouldChaseShoot=True,shouldTurn=True,specialAtk=True,rangeToChasePlayer=1.5,rangeToShootPlayer=2,timeBetweenShots=1.2,moveSpeed=2,health=120,expPoints=5),"melee"),
 "Skeleton":("Skeleton",dict(shouldShoot=True,hasGun=True,hasWeapon=True,shouldRunAway=True,runawayRange=4,rangeToChasePlayer=2,rangeToShootPlayer=12,timeBetweenShots=1.5,moveSpeed=2,health=100,expPoints=5),"gunner"),
 "MoleRat":("MoleRat",dict(shouldChaseShoot=True,rangeToChasePlayer=6,rangeToShootPlayer=7,timeBetweenShots=1.5,moveSpeed=2.5,health=90,expPoints=4),"chaseshoot"),
 "Spitter":("Spitter",dict(shouldShoot=True,isFireAll=True,rangeToChasePlayer=1,rangeToShootPlayer=10,timeBetweenShots=2,moveSpeed=0,health=110,expPoints=5),"volley"),
 "Barrel":("Barrel",dict(isObject=True,isBomb=True,stunImmune=True,moveSpeed=0,health=30),"barrel"),
 "Mimic":("Mimic",dict(isMimic=True,shouldRunAway=True,runawayRange=5,rangeToChasePlayer=1,rangeToShootPlayer=10,timeBetweenShots=0.8,moveSpeed=2.5,health=150,expPoints=8),"mimic"),
 "Ghost":("Ghost",dict(shouldWander=True,shouldShoot=True,isFireAll=True,wanderLength=1.5,pauseLength=1,rangeToChasePlayer=1,rangeToShootPlayer=10,timeBetweenShots=1.5,moveSpeed=1.5,health=70,expPoints=4),"wander"),
 "Crab":("Crab",dict(shouldWander=True,shouldRunAway=True,runawayRange=4,wanderLength=1,pauseLength=1,moveSpeed=2.5,health=80,expPoints=3,stunImmune=True),"flee"),
 "Spider":("Spider",dict(shouldShoot=True,isSplitFire=True,shouldTurn=True,rangeToChasePlayer=1,rangeToShootPlayer=10,timeBetweenShots=2,moveSpeed=0,health=100,expPoints=6),"split"),
 # a kamikaze: runs in, turns untouchable while it swells, blows one orb at the player and bursts
 # into a ring of them (the attack animation's events do all of it)
 # a skeleton with a launcher: keeps its distance and fires homing missiles
 "Rocketeer":("Skeleton",dict(shouldShoot=True,hasGun=True,hasWeapon=True,shouldRunAway=True,runawayRange=5,rangeToChasePlayer=2,rangeToShootPlayer=13,timeBetweenShots=3.2,moveSpeed=1.8,health=110,expPoints=6),"gunner"),
 "FireBeetle":("FireBeetle",dict(shouldChaseShoot=True,shouldTurn=True,specialAtk=True,isBomb=True,fireOnDeath=True,isFireAll=True,stopAnim=True,rangeToChasePlayer=1.8,rangeToShootPlayer=2.5,timeBetweenShots=1,moveSpeed=3.2,health=60,expPoints=4),"bomber"),
 # ---- special kinds (their casts are written below the loop) ----
 # a cold flame that wanders through dirt and walls and throws spirals of orbs round the hero
 "Wisp":("Wisp",dict(shouldWander=True,shouldShoot=True,wanderLength=1.6,pauseLength=1.2,rangeToChasePlayer=1,rangeToShootPlayer=8,timeBetweenShots=3.2,moveSpeed=1.6,health=70,expPoints=5,Bullet=T(P+"Wisp Spiral")),"wander"),
 # drifts at the hero through the other enemies, but not through dirt
 "Jelly":("Jelly",dict(shouldChasePlayer=True,rangeToChasePlayer=10,moveSpeed=1.4,health=90,expPoints=4),"direct"),
 # stands and opens wells that drag the hero in, two shards circling it
 "Hexer":("Hexer",dict(shouldShoot=True,rangeToChasePlayer=1,rangeToShootPlayer=8,timeBetweenShots=5,moveSpeed=0,health=120,expPoints=7,Bullet=T(P+"Hex Well")),"caster"),
 # circles its roost and spits at the hero
 "Moth":("Moth",dict(shouldShoot=True,rangeToChasePlayer=1,rangeToShootPlayer=8,timeBetweenShots=1.6,moveSpeed=0,health=60,expPoints=4,Bullet=T(P+"EnemyOrb")),"orbit"),
 # rooted, it comes out as the hero comes near, then marks the hero's spot every few seconds
 "SporePod":("SporePod",dict(isAppear=True,moveSpeed=0,health=100,expPoints=5,stunImmune=True),"pod"),
 # a gunner whose sight box is blocked by walls
 "RatGunner":("RatGunner",dict(shouldShoot=True,hasGun=True,hasWeapon=True,shouldRunAway=True,runawayRange=3.5,rangeToChasePlayer=2,rangeToShootPlayer=11,timeBetweenShots=1.3,moveSpeed=2.2,health=100,expPoints=6),"gunner"),
}
tints={"Rocketeer":[1,0.72,0.6,1]}
contact_kinds=("Slime","Bat","Worm","FireBeetle","Jelly","Wisp")
def frames(pref, part, n): return [f"{pref}_{part}_{i}" for i in range(n)]
counts={"FireBeetle":(2,2),"Slime":(4,2),"Bat":(4,2),"Worm_Head":(2,2),"Beetle":(2,2),"Skeleton":(4,2),"MoleRat":(4,2),"Spitter":(2,2),"Barrel":(2,2),"Mimic":(2,2),"Ghost":(4,2),"Crab":(4,2),"Spider":(4,2),
        "Wisp":(4,2),"Jelly":(4,2),"Hexer":(2,2),"Moth":(4,2),"SporePod":(2,2),"RatGunner":(4,2)}
# what each special kind carries besides the enemy itself
floaters={"Wisp":False,"Jelly":True,"Moth":False}  # name: collides with dirt
still_kinds=("Mimic","Spitter","Hexer","SporePod")
for name,(pref,flags,branch) in kinds.items():
    mv,at=counts[pref]
    move = frames(pref,"Idle" if pref=="Spitter" else "Move",mv)
    idle = frames(pref,"Idle",2) if pref in still_kinds else [move[0]]
    attack_events=[]
    if branch=="melee": attack_events=[{"time":0.08,"function":"DoChildSpecialAtk"}]
    if branch=="volley": attack_events=[]
    if branch=="bomber": attack_events=[{"time":0,"function":"InvincOn"},{"time":0.12,"function":"DoSpecialAtk"},
                                        {"time":0.2,"function":"InvincOff"},{"time":0.24,"function":"SelfDestruct"}]
    voice=[{"property":"active","path":"Attack Sound","keys":[[0,False]]}] if branch in shooters else []
    ctrl={"parameters":{"isMoving":"bool","Firing":"trigger"},
      "defaultState":"Idle",
      "states":[
        {"name":"Idle","clip":{"sampleRate":4,"loop":True,"tracks":[{"property":"sprite","path":"Body","frames":idle}]+voice},
         "transitions":[{"to":"Move","conditions":[{"param":"isMoving","is":True}]}]},
        {"name":"Move","clip":{"sampleRate":8,"loop":True,"tracks":[{"property":"sprite","path":"Body","frames":move}]+voice},
         "transitions":[{"to":"Idle","conditions":[{"param":"isMoving","is":False}]}]},
        {"name":"Attack","clip":{"sampleRate":8,"tracks":[{"property":"sprite","path":"Body","frames":frames(pref,"Attack",at)}]+
           ([{"property":"active","path":"Attack Sound","keys":[[0,True]]}] if voice else []),
           **({"events":attack_events} if attack_events else {})},
         "transitions":[{"to":"Idle","exitTime":1}]}],
      "anyState":[{"to":"Attack","conditions":[{"param":"Firing"}]}]}
    w(f'{R}/animations/Enemies/{name}.controller.json',ctrl)
    # remains: a child that plays the death frames once switched on
    # the remains open on the hit pose, then fall through the death frames and hold the last
    w(f'{R}/animations/Enemies/{name}Death.controller.json',{"states":[{"name":"Death","clip":{"sampleRate":8,"tracks":[{"property":"sprite","frames":[f"{pref}_Hit_0"]+frames(pref,"Death",3)}]}}]})
    death_child={"name":"Remains","active":False,"components":[
        {"type":"SpriteRenderer","sprite":f"{pref}_Death_0","sortingLayer":"Ground"},
        {"type":"Animator","controller":f"Enemies/{name}Death"}]}
    w(f'{R}/templates/prefabs/Enemies/Remains/{name}.json',{"name":f"{name} Remains","components":[
        {"type":"SpriteRenderer","sprite":f"{pref}_Death_0","sortingLayer":"Ground"},
        {"type":"Animator","controller":f"Enemies/{name}Death"},{"type":"DestroyAfter","seconds":6}]})
    children=[
      {"name":"Body","active": branch not in ("appear","pod"),"components":[{"type":"SpriteRenderer","sprite":(idle[0]),"sortingLayer":"Objects",**({"color":tints[name]} if name in tints else {})}]},
      {"name":"Shadow","active": branch not in ("appear","pod"),"transform":{"position":[0,-0.45]},"components":[{"type":"SpriteRenderer","sprite":"Shadow_Small","sortingLayer":"Ground"}]},
      {"name":"FirePoint","transform":{"position":[0,0.1]}},
      {"name":"Muzzle","transform":{"position":[0,0.1]}},
      {"name":"Crit","transform":{"position":[0,0.3]}},
      {"name":"Dizzy","active":False,"transform":{"position":[0,0.7]},"components":[{"type":"SpriteRenderer","sprite":"Sparkle_0","sortingLayer":"Effects"}]},
      # burn and freeze zones ride on bodies of their own so that they touch their enemy
      {"name":"Flame","active":False,"components":[{"type":"SpriteRenderer","sprite":"Spark_0","sortingLayer":"Effects","color":[1,0.5,0.1,1]},
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},{"type":"CircleCollider2D","radius":0.3,"isTrigger":True},
        {"type":"TriggerCC","isDot":True,"isFireCC":True,"ccDmg":8,"dmgDuration":0.5}]},
      {"name":"Ice","active":False,"components":[{"type":"SpriteRenderer","sprite":"Sparkle_1","sortingLayer":"Effects","color":[0.5,0.8,1,1]},
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},{"type":"CircleCollider2D","radius":0.3,"isTrigger":True},
        {"type":"TriggerCC","isDot":True,"isIceCC":True,"ccDmg":5,"dmgDuration":1}]},
      death_child]
    ec={"type":"EnemyController","theRB":".","anim":".","theBody":"Body","Shadow":"Shadow","dizzyEffect":"Dizzy",
        "critPoint":"Crit","critEffect":T(P+"Spark"),"muzzlePoint":"Muzzle","firePoint":"FirePoint",
        "flameEffect":"Flame","iceEffect":"Ice","flashTime":0.1,
        # a slime's blood is also its trail, left every frame it moves: that one stays silent
        "bloodEffect":T(P+("BloodGreen" if name=="Slime" else "BloodGreenHit" if name in("Spitter","Spider") else "BloodRedHit")),
        "afterEffect":T(P+death_cry.get(name,"Smoke")),"deathSplatters":["Remains"],
        "Coins":[COIN,COIN] if branch!="barrel" else [COIN],"Gems":[GEM] if name in("Mimic","Skeleton") else [],
        "Bullet":T(P+{"melee":"EnemyBite","gunner":"EnemyArrow","bomber":"EnemyOrbBig",
                      "volley":"EnemyOrbRing","wander":"EnemyOrbRing","split":"EnemyOrbRing"}.get(branch,"EnemyOrb"))}
    ec.update(flags)
    if branch=="direct" and flags.get("isSlime"):
        children.append({"name":"Drool","transform":{"position":[0,-0.3]}}); ec["droolPoint"]="Drool"
    if branch in ("appear","pod"):
        ec["initialEffect"]=T(P+"Smoke")
    # a barrel's blast hurts whoever stands by it, enemies too; a bomber's only the player
    if branch=="barrel":
        ec["deathSplatters"]=[T(P+"BarrelBlast")]; ec["afterEffect"]=None
    if branch=="bomber":
        ec["deathSplatters"]=[T(P+"EnemyBlast")]; ec["afterEffect"]=None
    if name=="Rocketeer":
        ec["Bullet"]=T(P+"EnemyMissile")
    if branch in("volley","wander","bomber"):
        pts=[]
        for i,(x,y,r) in enumerate([(0.5,0,-90),(0,0.5,0),(-0.5,0,90),(0,-0.5,180)]):
            children.append({"name":f"Volley{i}","transform":{"position":[x,y],"rotation":r}}); pts.append(f"Volley{i}")
        ec["firePoints"]=pts
    if branch=="split":
        children.remove(children[2])
        children.append({"name":"FirePoint","transform":{"position":[0,0.1]},"children":[
            {"name":"Aim0","transform":{"rotation":-15}},{"name":"Aim1"},{"name":"Aim2","transform":{"rotation":15}}]})
        children.append({"name":"Side0","transform":{"rotation":90}}); children.append({"name":"Side1","transform":{"rotation":-90}})
        ec["firePoints"]=["FirePoint/Aim0","FirePoint/Aim1","FirePoint/Aim2"]; ec["firePoints2"]=["Side0","Side1"]
        ec["noAimBullet"]=T(P+"EnemyAcid")
    if branch=="gunner":
        # the sight box runs along the aim (the arm's up axis) as far as the gunner shoots
        reach=flags["rangeToShootPlayer"]
        arm={"name":"Arm","layer":21,"transform":{"position":[0,0]},"components":[
            {"type":"SpriteRenderer","sprite":"RatGunner_Rifle" if name=="RatGunner" else "Pistol","sortingLayer":"Objects","sortingOrder":1},
            {"type":"BoxCollider2D","isTrigger":True,"size":[0.25,reach],"offset":[0,reach/2+0.4]},
            {"type":"LineOfSight","canSee":True}]}
        if name=="RatGunner":
            # the view cone: the fixed 50-unit wedge, scaled down and turned to open along the aim
            arm["children"]=[{"name":"View","transform":{"position":[0,0.5],"rotation":-45,"scale":[0.05,0.05]},"components":[
                {"type":"MeshFilter"},{"type":"MeshRenderer","color":[1,0.95,0.6,0.07],"sortingLayer":"Ground","sortingOrder":5},
                {"type":"FieldofView"}]}]
        children.append(arm)
        ec["gunArm"]="Arm"; ec["shootEffect"]=T(P+"Spark")
    if voice:
        clip={"Wisp":"wisp_whoosh","Moth":"wisp_whoosh","Hexer":"well_hum"}.get(name,"enemy_shoot")
        children.append({"name":"Attack Sound","active":False,"components":[
            {"type":"AudioSource","clip":clip,"volume":0.45}]})
    if name in("Beetle","FireBeetle"):
        # the art faces right, and a turning enemy is mirrored (x scale -1) while the player is on
        # its right: the body is drawn mirrored so that the jaws, and the bite at them, face the player
        children[0]["transform"]={"scale":[-1,1]}
        for c in children:
            if c["name"] in("FirePoint","Muzzle"): c["transform"]={"position":[-0.5,0]}
    ec={k:v for k,v in ec.items() if v is not None}
    comps=[{"type":"Rigidbody2D","gravityScale":0,"freezeRotation":True,"simulated":True},
           {"type":"BoxCollider2D","size":[0.8,0.8]},{"type":"CircleCollider2D","radius":0.4},
           {"type":"Animator","controller":f"Enemies/{name}"}, ec]
    if branch=="path":
        # the enemy writes the agent's speed before the agent steers the body, so it comes first
        comps += [{"type":"DestinationSetter"},{"type":"PathMover","maxSpeed":flags["moveSpeed"]}]
    if branch=="barrel": comps[0]["bodyType"]="Static"
    # hidden until it comes out: nothing can hit it before then
    if branch in ("appear","pod"): comps[1]["enabled"]=False
    # the kinds that fight by touch hurt the player while their body presses against it; the
    # beetle bites instead (its bite is a hurt-box of its own)
    if name in contact_kinds: comps.append({"type":"DamagePlayer"})
    if name in floaters:
        comps.append({"type":"FloatingEnemy","collideDirt":floaters[name]})
    if branch=="orbit":
        comps[0]["bodyType"]="Kinematic"
        comps.append({"type":"RotateCircle","Radius":2,"RotateSpeed":1.4})
    if branch=="caster":
        # two shards circling the (standing) caster, one each way round
        for i,ccw in enumerate((False,True)):
            children.append({"name":f"Shard {i}","components":[
                {"type":"SpriteRenderer","sprite":"HexShard_0","sortingLayer":"Effects","sortingOrder":1},
                {"type":"Animator","controller":"Enemies/Effects/HexShard"},
                {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},
                {"type":"CircleCollider2D","radius":0.18,"isTrigger":True},
                {"type":"EnemyBullet","speed":0,"isPenetrate":True,"ignoreBlock":True,"dontDestroy":True},
                {"type":"RotateCircle","Radius":1.2,"RotateSpeed":2.2,"counterClock":ccw}]})
    if branch=="pod":
        # the spawner rides on the body, which shows once the pod has come out and hides as it dies
        children[0]["components"].append({"type":"SpawnOnTarget","Enemy":True,"Length":2.6,"spawnObject":T(P+"Spore Mark")})
    w(f'{R}/templates/prefabs/Enemies/{name}.json',{"name":name,"tag":"Enemy","components":comps,"children":children})

# ---- what the special kinds cast, and the centipede ----
def loop_ctrl(name, frames, rate=8):
    w(f'{R}/animations/Enemies/Effects/{name}.controller.json',
      {"states":[{"name":name,"clip":{"sampleRate":rate,"loop":True,"tracks":[{"property":"sprite","frames":frames}]}}]})
loop_ctrl('HexShard',["HexShard_0","HexShard_1"])
loop_ctrl('WispOrb',["WispOrb_0","WispOrb_1"],10)
# the well turns while it pulls; "Close" shrinks it away
w(f'{R}/animations/Enemies/Effects/HexWell.controller.json',{"parameters":{"Close":"trigger"},"defaultState":"Open","states":[
    {"name":"Open","clip":{"sampleRate":10,"loop":True,"tracks":[{"property":"sprite","frames":[f"HexWell_{i}" for i in range(4)]}]}},
    {"name":"Close","clip":{"sampleRate":8,"tracks":[{"property":"sprite","frames":[f"HexWell_Close_{i}" for i in range(3)]}]}}],
  "anyState":[{"to":"Close","conditions":[{"param":"Close"}]}]},
  'The hexer\'s well: turning while it pulls, shrinking away once closed.')
w(f'{R}/templates/{P}Hex Well.json',{"name":"Hex Well","transform":{"scale":[2.6,2.6]},"components":[
    {"type":"SpriteRenderer","sprite":"HexWell_0","sortingLayer":"Ground","sortingOrder":3},
    {"type":"Animator","controller":"Enemies/Effects/HexWell"},
    {"type":"GravityScript","anim":".","isEnemy":True,"influenceRange":6,"Intensity":14,"Length":2.5},
    {"type":"DestroyAfter","seconds":3}],"children":[T(S+"Well Hum")]},
  'A gravity well cast by an enemy: it pulls the hero in from up to 6 units for 2.5 s, then closes.')
# The wisp's spiral: four orbs circling the spot where the hero stood, the circle widening by a
# unit a second; the second pair sets off half a second later, each orb showing as it starts.
orbs=[]
for i,(ccw,delay) in enumerate(((False,0),(True,0),(False,0.5),(True,0.5))):
    orbs.append({"name":f"Orb {i}","components":[
        {"type":"SpriteRenderer","sprite":"WispOrb_0","sortingLayer":"Effects","sortingOrder":2,"enabled":delay==0},
        {"type":"Animator","controller":"Enemies/Effects/WispOrb"},
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},
        {"type":"CircleCollider2D","radius":0.14,"isTrigger":True},
        {"type":"EnemyBullet","speed":0,"ignoreBlock":True,"dontDestroy":True,"impactEffect":T(P+"Spark")},
        {"type":"RotateCircle","theBody":".","Radius":0.7,"RotateSpeed":2.4,"counterClock":ccw,"fixedPlayer":True,
         "isExpand":True,"delayTime":delay,"lightObject":"Glow"}],
      # a sparkle that lights up with the orb (a real light would darken an unlit scene)
      "children":[{"name":"Glow","active":delay==0,"components":[{"type":"SpriteRenderer","sprite":"Sparkle_1","sortingLayer":"Effects","sortingOrder":1,"color":[0.6,0.85,1,0.8]}]}]})
w(f'{R}/templates/{P}Wisp Spiral.json',{"name":"Wisp Spiral","components":[{"type":"DestroyAfter","seconds":4}],
    "children":orbs+[T(S+"Wisp Whoosh")]},
  'The wisp\'s attack: orbs spiralling out from where the hero stood.')
# The spore pod drops a mark at the hero's feet (or on the decoy); a moment later it bursts, once.
effect('SporeBurst',["SporeBurst_0","SporeBurst_1","SporeBurst_2"],0.4,10)
w(f'{R}/templates/{P}Spore Burst.json',{"name":"Spore Burst","tag":"Bullets","layer":8,"components":[
    {"type":"SpriteRenderer","sprite":"SporeBurst_0","sortingLayer":"Effects","sortingOrder":2},
    {"type":"Animator","controller":"Enemies/Effects/SporeBurst"},
    {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},
    {"type":"CircleCollider2D","radius":0.7,"isTrigger":True},
    {"type":"EnemyBullet","speed":0,"isPenetrate":True,"ignoreBlock":True,"dontDestroy":True},
    {"type":"DestroyAfter","seconds":0.35}],"children":[T(S+"Spore Pop")]},
  'The burst of a spore mark: hurts the hero if it is still standing there.')
loop_ctrl('SporeMark',["SporeMark_0","SporeMark_1","SporeMark_2"],6)
w(f'{R}/templates/{P}Spore Mark.json',{"name":"Spore Mark","components":[
    {"type":"SpriteRenderer","sprite":"SporeMark_0","sortingLayer":"Ground","sortingOrder":4},
    {"type":"Animator","controller":"Enemies/Effects/SporeMark"},
    {"type":"SpawnOnTime","countDown":1.1,"Effect":T(P+"Spore Burst")},
    # it spawns every frame once its delay is over: it goes one frame later, after one burst
    {"type":"DestroyAfter","seconds":1.11}]},
  'A spore mark: a warning ring that bursts after 1.1 s.')

# The centipede: a parent that grows the chain. The head is an ordinary enemy (with a tail); each
# segment hits on its behalf, hurts on touch and turns grey once the head is dead.
w(f'{R}/animations/Enemies/Centipede.controller.json',{"parameters":{"isMoving":"bool","Firing":"trigger"},"defaultState":"Move","states":[
    {"name":"Move","clip":{"sampleRate":8,"loop":True,"tracks":[{"property":"sprite","path":"Body","frames":frames("Centipede","Head_Move",2)}]}}]})
w(f'{R}/animations/Enemies/Centipede Segment.controller.json',{"states":[
    {"name":"Move","clip":{"sampleRate":8,"loop":True,"tracks":[{"property":"sprite","frames":frames("Centipede","Body_Move",2)}]}}]})
w(f'{R}/animations/Enemies/CentipedeDeath.controller.json',{"states":[{"name":"Death","clip":{"sampleRate":8,"tracks":[{"property":"sprite","frames":["Centipede_Head_Hit_0"]+frames("Centipede","Head_Death",3)}]}}]})
w(f'{R}/templates/prefabs/Enemies/Centipede Segment.json',{"name":"Centipede Segment","tag":"Enemy","components":[
    {"type":"SpriteRenderer","sprite":"Centipede_Body_Move_0","sortingLayer":"Objects"},
    {"type":"Animator","controller":"Enemies/Centipede Segment"},
    {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},
    {"type":"BoxCollider2D","size":[0.55,0.5]},
    {"type":"EnemyBodyPart","theBody":".","isWorm":True},
    {"type":"SpriteSortOrder"},
    {"type":"DamagePlayer"}]},
  'A centipede segment: follows the one before it and is hit on the head\'s behalf.')
w(f'{R}/templates/prefabs/Enemies/Centipede Head.json',{"name":"Centipede Head","tag":"Enemy","components":[
    {"type":"Rigidbody2D","gravityScale":0,"freezeRotation":True,"simulated":True},
    {"type":"CircleCollider2D","radius":0.35},
    {"type":"Animator","controller":"Enemies/Centipede"},
    {"type":"EnemyController","theRB":".","anim":".","theBody":"Body","Shadow":"Shadow","dizzyEffect":"Dizzy",
     "critPoint":"Crit","critEffect":T(P+"Spark"),"muzzlePoint":"Body","firePoint":"Body","flashTime":0.1,
     "bloodEffect":T(P+"BloodGreenHit"),"afterEffect":T(P+"DeathPoof3"),"deathSplatters":["Remains"],
     "Coins":[COIN,COIN,COIN],"Gems":[GEM],"health":240,"expPoints":9,"stunImmune":True,
     "isTailed":True,"tailSet":"Tail"},
    {"type":"DamagePlayer"}],
  "children":[
    {"name":"Body","components":[{"type":"SpriteRenderer","sprite":"Centipede_Head_Move_0","sortingLayer":"Objects","sortingOrder":1}]},
    {"name":"Shadow","transform":{"position":[0,-0.35]},"components":[{"type":"SpriteRenderer","sprite":"Shadow_Small","sortingLayer":"Ground"}]},
    {"name":"Crit","transform":{"position":[0,0.3]}},
    {"name":"Dizzy","active":False,"transform":{"position":[0,0.6]},"components":[{"type":"SpriteRenderer","sprite":"Sparkle_0","sortingLayer":"Effects"}]},
    {"name":"Bite Sound","components":[{"type":"AudioSource","clip":"crawler_click","volume":0.35,"playOnAwake":True}]},
    {"name":"Remains","active":False,"components":[{"type":"SpriteRenderer","sprite":"Centipede_Head_Death_0","sortingLayer":"Ground"},
        {"type":"Animator","controller":"Enemies/CentipedeDeath"}]},
    # the segments hang here; this part flashes them all with the head
    {"name":"Tail","components":[{"type":"EnemyBodyPart","isWorm":True}]}]},
  'The centipede\'s head: an enemy with a tail; it circles steadily while its segments follow.')
w(f'{R}/templates/prefabs/Enemies/Centipede.json',{"name":"Centipede","components":[
    {"type":"SnakeManager","distanceBetween":0.2,"speed":150,"turnSpeed":65,
     "bodyParts":[T('prefabs/Enemies/Centipede Head')]+[T('prefabs/Enemies/Centipede Segment')]*5}]},
  'A centipede: grows a head and five segments, one every 0.2 s, and crawls in a steady curve.')
# ---- mini bosses ----
# The guardians of the story levels' exits, on a layer of their own (17) that their dash and
# invincibility switch. Each guards the exit its scene gives it in `levelExit`; the templates
# leave it empty.
MB='prefabs/Enemies/Mini Bosses/'
mini_bosses = {
 # name: (sprite prefix, blood, shot, flags)
 "Slime King":("SlimeKing","BloodGreen","EnemyOrbBig",dict(shouldWander=True,shouldJump=True,shouldChasePlayer=True,isSlime=True,shouldShoot=True,
    rangeToChasePlayer=6,rangeToShootPlayer=9,timeBetweenShots=0.6,wanderLength=1.2,pauseLength=1.4,moveSpeed=1.8,
    dashSpeed=6.5,dashCooldown=2.5,dashInvinc=0.4,health=500,expPoints=60)),
 "Broodmother":("Broodmother","BloodGreenHit","EnemyOrbBig",dict(shouldWander=True,shouldChasePlayer=True,shouldShoot=True,isFireAll=True,
    rangeToChasePlayer=6.5,rangeToShootPlayer=7,timeBetweenShots=0.1,wanderLength=1.0,pauseLength=1.2,moveSpeed=2.4,
    health=550,expPoints=70)),
 "Bone Captain":("BoneCaptain","BloodRedHit","EnemyArrow",dict(shouldWander=True,shouldJump=True,shouldChasePlayer=True,shouldShoot=True,hasGun=True,turnFirepoint=True,
    rangeToChasePlayer=7,rangeToShootPlayer=11,timeBetweenShots=1.0,wanderLength=1.0,pauseLength=1.6,moveSpeed=2,
    dashSpeed=7,dashCooldown=3,dashInvinc=0.5,health=500,expPoints=90)),
 "Hoard Mimic":("HoardMimic","BloodRedHit","EnemyOrbFast",dict(isMimic=True,shouldRunAway=True,shouldWander=True,shouldChasePlayer=True,
    runawayRange=4,rangeToChasePlayer=5,rangeToShootPlayer=10,timeBetweenShots=0.5,wanderLength=0.8,pauseLength=1.0,moveSpeed=3,
    health=450,expPoints=80)),
}
for name,(pref,blood,shot,flags) in mini_bosses.items():
    move=frames(pref,"Move",4); dash=frames(pref,"Dash",2)
    roar=[{"property":"active","path":"Roar Sound","keys":[[0,True]]}]
    w(f'{R}/animations/Enemies/Mini Bosses/{name}.controller.json',{"parameters":{"isMoving":"bool","dash":"trigger","dash2":"trigger"},
      "defaultState":"Idle",
      "states":[
        {"name":"Idle","clip":{"sampleRate":4,"loop":True,"tracks":[{"property":"sprite","path":"Body","frames":[move[0],frames(pref,"Attack",2)[0]]},
           {"property":"active","path":"Roar Sound","keys":[[0,False]]}]},
         "transitions":[{"to":"Move","conditions":[{"param":"isMoving","is":True}]}]},
        {"name":"Move","clip":{"sampleRate":8,"loop":True,"tracks":[{"property":"sprite","path":"Body","frames":move},
           {"property":"active","path":"Roar Sound","keys":[[0,False]]}]},
         "transitions":[{"to":"Idle","conditions":[{"param":"isMoving","is":False}]}]},
        # the two dashes are one leap read from either side: away from the player, or at it
        {"name":"Dash","clip":{"sampleRate":6,"tracks":[{"property":"sprite","path":"Body","frames":dash}]+roar},
         "transitions":[{"to":"Move","exitTime":1}]},
        {"name":"Dash2","clip":{"sampleRate":6,"tracks":[{"property":"sprite","path":"Body","frames":dash[::-1]}]+roar},
         "transitions":[{"to":"Move","exitTime":1}]}],
      "anyState":[{"to":"Dash","conditions":[{"param":"dash"}]},{"to":"Dash2","conditions":[{"param":"dash2"}]}]})
    w(f'{R}/animations/Enemies/Mini Bosses/{name} Death.controller.json',{"states":[{"name":"Death","clip":{"sampleRate":6,
      "tracks":[{"property":"sprite","frames":[f"{pref}_Hit_0"]+frames(pref,"Death",3)}]}}]})
    w(f'{R}/templates/{MB}{name} Remains.json',{"name":f"{name} Remains","components":[
        {"type":"SpriteRenderer","sprite":f"{pref}_Death_0","sortingLayer":"Ground"},
        {"type":"Animator","controller":f"Enemies/Mini Bosses/{name} Death"},{"type":"DestroyAfter","seconds":8}],
      "children":[T(S+'Mini Boss Death'),T(P+'Explosion')]},f'What the {name} leaves as it falls, with its crash.')
    children=[
      {"name":"Body","components":[{"type":"SpriteRenderer","sprite":move[0],"sortingLayer":"Objects"}]},
      {"name":"Shadow","transform":{"position":[0,-0.8],"scale":[2.2,2]},"components":[{"type":"SpriteRenderer","sprite":"Shadow_Small","sortingLayer":"Ground"}]},
      {"name":"Muzzle","transform":{"position":[0.6,0.2]}},
      {"name":"Crit","transform":{"position":[0,0.6]}},
      {"name":"Roar Sound","active":False,"components":[{"type":"AudioSource","clip":"miniboss_roar","volume":0.6}]}]
    mb={"type":"MiniBossController","theRB":".","anim":".","theBody":"Body","Shadow":"Shadow","critPoint":"Crit",
        "critEffect":T(P+"Spark"),"muzzlePoint":"Muzzle","muzzleFlash":T(P+"Spark"),"flashTime":0.12,
        "bloodEffect":T(P+blood),"deathSplatters":[T(f'{MB}{name} Remains')],
        "Coins":[COIN]*8,"Gems":[GEM]*(3 if name=="Hoard Mimic" else 2),"bulletFire":T(P+shot)}
    if flags.get("hasGun"):
        children.append({"name":"Arm","transform":{"position":[0.1,-0.1]},"components":[
            {"type":"SpriteRenderer","sprite":"BoneCaptain_Gun","sortingLayer":"Objects","sortingOrder":1}],
            "children":[{"name":"FirePoint","transform":{"position":[0,1.3]}}]})
        mb.update(gunArm="Arm",firePoint="Arm/FirePoint",muzzlePoint="Arm/FirePoint")
    else:
        children.append({"name":"FirePoint","transform":{"position":[0,0.2]}}); mb["firePoint"]="FirePoint"
    if flags.get("isSlime"):
        children.append({"name":"Drool","transform":{"position":[0,-1.0]}}); mb["droolPoint"]="Drool"
    mb.update(flags)
    comps=[{"type":"Rigidbody2D","gravityScale":0,"freezeRotation":True,"simulated":True,"mass":4},
           {"type":"BoxCollider2D","size":[1.5,1.4]},{"type":"CircleCollider2D","radius":0.75},
           {"type":"Animator","controller":f"Enemies/Mini Bosses/{name}"},mb,{"type":"DamagePlayer"}]
    w(f'{R}/templates/{MB}{name}.json',{"name":name,"tag":"Enemy","layer":17,"components":comps,"children":children},
      f'Mini boss: the {name}. Its scene sets levelExit, the exit it holds shut until it dies.')
# ---- arena ----
objs=[{"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":9,"backgroundColor":[0.16,0.12,0.1,1]}]},
      {"name":"Grid","components":[{"type":"PathGrid","width":40,"depth":30,"nodeSize":0.5}]},
      {"name":"Player","tag":"Player","transform":{"position":[0,0]},"components":[
        {"type":"SpriteRenderer","sprite":"Bunny_Idle_0","sortingLayer":"Player"},
        {"type":"PlayerController","isShooting":True,"damageUI":T(P+"DamageNumber"),"expText":T(P+"ExpLabel"),
         "theRB":".","theBody":".","gunArm":"Gun Arm","mainCam":"/Main Camera"},
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},{"type":"CircleCollider2D","radius":0.4},
        # sturdy, and alive for the missiles to chase
        {"type":"PlayerHealth","currentHealth":99,"maxHealth":99}],
       "children":[{"name":"Gun Arm"}]}]
pos=[(-9,4),(-5,5),(-2,3),(2,4.5),(6,4),(9,3),(-9,-3),(-5,-5),(-3,-2),(3,-2),(6,-4.5),(9,-3),(-9,0.5),
     (9,0.5),(-6.5,1.5),(7,6.5),(0,-5.5),(-6,-6.5),(4,1.5),(14,0)]
for (name,_),(x,y) in zip(kinds.items(),pos):
    objs.append({"template":f"prefabs/Enemies/{name}","name":name,"transform":{"position":[x,y]},"components":[{"type":"EnemyController","visible":True}]})
objs.append({"template":"prefabs/Enemies/Centipede","name":"Centipede","transform":{"position":[-7,8.3]}})
# a pillar between the rat gunner and the player: its sight box is blocked while the pillar is in it
objs.append({"name":"Pillar","tag":"Wall","transform":{"position":[11.5,0]},"components":[
    {"type":"SpriteRenderer","sprite":"Wall_Face_0","sortingLayer":"Ground"},{"type":"BoxCollider2D"}]})
objs.append({"name":"Arena Script","components":[{"type":"EnemyArenaScript"}]})
w(f'{R}/scenes/test/Enemies.json',{"objects":objs},"One enemy of each kind round a player stand-in; the arena script hits some of them.")

# ---- waves and dens ----
# What raid, defense and rounds scenes send: a mob is a small pack, a horde a swarm, an elite one
# big enemy worth five combo points. Each is a group of the kinds above, so it fights as they do.
def pack(name, members, comment):
    kids=[]
    for i,(kind,x,y,over) in enumerate(members):
        c={"template":f"prefabs/Enemies/{kind}","name":f"{kind} {i+1}","transform":{"position":[x,y]}}
        c["components"]=[dict({"type":"EnemyController","visible":True},**over)]
        if over.get("raidElite"): c["transform"]["scale"]=[1.35,1.35]
        kids.append(c)
    w(f'{R}/templates/prefabs/Enemies/Waves/{name}.json',{"name":name,"children":kids},comment)
E=dict(raidElite=True)
pack('Slime Mob',[("Slime",-0.6,0,{}),("Slime",0.6,0,{}),("Bat",0,0.7,{})],'A raid mob: two slimes and a bat.')
pack('Rat Mob',[("MoleRat",-0.6,0,{}),("MoleRat",0.6,0.2,{})],'A raid mob: two mole rats.')
pack('Bone Mob',[("Skeleton",-0.6,0,{}),("Ghost",0.6,0.2,{})],'A raid mob: a skeleton and a ghost.')
pack('Bat Horde',[("Bat",x,y,{}) for x,y in ((-1,0),(1,0),(0,1),(0,-1),(0.7,0.7),(-0.7,-0.7))],'A horde: six bats at once.')
pack('Slime Horde',[("Slime",x,y,{}) for x,y in ((-1,0),(1,0),(0,1),(0,-1),(0,0))],'A horde: five slimes.')
pack('Elite Beetle',[("Beetle",0,0,dict(E,health=480,expPoints=20))],'An elite: a great beetle.')
pack('Elite Skeleton',[("Skeleton",0,0,dict(E,health=400,expPoints=20))],'An elite: a great skeleton.')
pack('Elite Crab',[("Crab",0,0,dict(E,health=360,expPoints=20))],'An elite: a great crab.')
pack('Defender Pack',[("Spider",0,0,{}),("Bat",0.8,0,{})],'A defense wave: a spider and a bat.')
pack('Elite Spitter',[("Spitter",0,0,dict(E,health=440,expPoints=20))],'A defense elite: a great spitter.')
# A den: a tinted hatch in the floor that opens when the player comes near (SpawnManager). Each
# level fills in what comes out of it.
w(f'{R}/animations/Level/Den.controller.json',{"parameters":{"isOpen":"bool"},"defaultState":"Closed","states":[
    {"name":"Closed","clip":{"loop":True,"tracks":[{"property":"sprite","keys":[[0,"Hatch_Closed"]]}]},
     "transitions":[{"to":"Open","conditions":[{"param":"isOpen","is":True}]}]},
    {"name":"Open","clip":{"sampleRate":8,"tracks":[{"property":"sprite","frames":["Hatch_Open_0","Hatch_Open_1","Hatch_Open_2"]}]}}]},
  'An enemy den: shut until the player comes near, then it opens and stays open.')
w(f'{R}/templates/prefabs/Level/Den.json',{"name":"Den","components":[
    {"type":"SpriteRenderer","sprite":"Hatch_Closed","sortingLayer":"Ground","sortingOrder":1,"color":[0.75,0.35,0.3,1]},
    {"type":"Animator","controller":"Level/Den"},
    {"type":"SpawnManager","anim":".","spawnNormal":True,"realTime":True,"spawnTime":3}]},
  'An enemy den; a level sets what it spawns, its elite chance and how long it stays open.')
sys.exit(generated.finish())
