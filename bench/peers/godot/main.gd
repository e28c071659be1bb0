# The physics benchmark's field in pixels (canvas units: world units x 100, y down): walls 40
# thick around 700 x 1280, eight floors of six bricks (98 x 98) and a round pick-up trigger (radius
# 30) each, a trigger along the bottom, and balls of radius 12 at 1280 px/s that meet walls,
# bricks and triggers but never each other. Every contact and trigger entry reaches a handler, as
# in our field. Arguments after --: balls=N ccd=0|1|2 rounds=R frames=F.
# Prints one line: per round, the median time of a frame (two physics steps) in microseconds,
# and how many balls are still inside the walls at the end.
extends Node2D

const SPEED = 1280.0
const RADIUS = 12.0
const WALLS = 1
const BALLS = 2
const TRIGGERS = 4

var n = 200
var ccd = 0
var rounds = 5
var frames = 300
var warm = 60
var balls = []
var events = 0
var frame = 0
var last = 0
var times = []
var medians = []
var bouncy = PhysicsMaterial.new()


func _ready():
	for a in OS.get_cmdline_args():
		var kv = a.split("=")
		if kv.size() != 2:
			continue
		match kv[0]:
			"balls":
				n = int(kv[1])
			"ccd":
				ccd = int(kv[1])
			"rounds":
				rounds = int(kv[1])
			"frames":
				frames = int(kv[1])
	bouncy.bounce = 1.0
	bouncy.friction = 0.0
	build()
	last = OS.get_ticks_usec()


# Layout units are world units, y up, as in the C++ benchmark.
func at(x, y):
	return Vector2(x * 100.0, (12.8 - y) * 100.0)


func shape_box(half):
	var s = RectangleShape2D.new()
	s.extents = half * 100.0
	return s


func shape_circle(r):
	var s = CircleShape2D.new()
	s.radius = r
	return s


func solid(x, y, half):
	var b = StaticBody2D.new()
	b.position = at(x, y)
	b.collision_layer = WALLS
	b.collision_mask = BALLS
	b.physics_material_override = bouncy
	var c = CollisionShape2D.new()
	c.shape = shape_box(half)
	b.add_child(c)
	add_child(b)


func trigger(x, y, shape):
	var a = Area2D.new()
	a.position = at(x, y)
	a.collision_layer = TRIGGERS
	a.collision_mask = BALLS
	a.monitorable = false
	var c = CollisionShape2D.new()
	c.shape = shape
	a.add_child(c)
	a.connect("body_entered", self, "_on_event")
	add_child(a)


func build():
	solid(-0.2, 6.4, Vector2(0.2, 6.8))
	solid(7.2, 6.4, Vector2(0.2, 6.8))
	solid(3.5, 13.0, Vector2(3.8, 0.2))
	solid(3.5, -0.2, Vector2(3.8, 0.2))
	trigger(3.5, 0.25, shape_box(Vector2(3.5, 0.05)))
	for row in range(8):
		for column in range(7):
			var x = 0.5 + column
			var y = 11.5 - row
			if column == (3 * row + 1) % 7:
				trigger(x, y, shape_circle(30.0))
			else:
				solid(x, y, Vector2(0.49, 0.49))
	var random = RandomNumberGenerator.new()
	random.seed = 7
	for i in range(n):
		var b = RigidBody2D.new()
		b.mode = RigidBody2D.MODE_CHARACTER  # never turns
		b.gravity_scale = 0.0
		b.can_sleep = false
		b.continuous_cd = ccd
		b.physics_material_override = bouncy
		b.collision_layer = BALLS
		b.collision_mask = WALLS
		b.contact_monitor = true
		b.contacts_reported = 4
		b.connect("body_entered", self, "_on_event")
		var x = random.randf_range(0.3, 6.7)
		var y = random.randf_range(0.6, 3.4)
		var angle = random.randf_range(0.0, 6.2831853)
		b.position = at(x, y)
		b.linear_velocity = Vector2(cos(angle), -sin(angle)) * SPEED
		var c = CollisionShape2D.new()
		c.shape = shape_circle(RADIUS)
		b.add_child(c)
		add_child(b)
		balls.append(b)


func _on_event(_body):
	events += 1


func _process(_delta):
	var now = OS.get_ticks_usec()
	frame += 1
	if frame == warm and not scene_is_the_volley():
		return
	if frame > warm:
		times.append(now - last)
		if times.size() == frames:
			times.sort()
			medians.append(times[frames / 2])
			times = []
			if medians.size() == rounds:
				finish()
	last = OS.get_ticks_usec()


# Before any timing: all the balls asked for exist, inside the field and moving; otherwise no
# figure is printed and the run fails.
func scene_is_the_volley():
	var ok = 0
	for b in balls:
		var p = b.position
		if p.x > 0 and p.x < 700 and p.y > 0 and p.y < 1280 and b.linear_velocity.length() > 1.0:
			ok += 1
	if ok == n and balls.size() == n:
		return true
	printerr("godot: %d of %d balls in the field and moving before timing" % [ok, n])
	get_tree().quit(1)
	return false


func finish():
	var inside = 0
	for b in balls:
		var p = b.position
		if p.x > 0 and p.x < 700 and p.y > 0 and p.y < 1280:
			inside += 1
	print("godot balls=%d medians_us=%s in_field=%d events=%d" % [n, str(medians), inside, events])
	get_tree().quit()
